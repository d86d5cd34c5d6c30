// search.cpp: alphabeta, a fixed-depth fail-soft minimax search with
// alpha-beta cut-offs in list order. No transposition table, no quiescence.
//
// The static score is carried down the tree: a child's score is its
// parent's plus the change that the move makes (botscore::moveDelta), which
// equals evaluate of the child, and a depth-1 node proves for most of its
// leaves that they have a legal move without generating one (ReplyTest,
// core/reply.h), so a leaf costs little. Everything else is the search as
// written: every node generates its moves, scores mates and stalemates, and
// loops in list order with the same window updates and cut-offs, so
// alphabeta's score is the same for every window. Only the bot's choice asks
// for another order (ordered: captures first), where all it needs is which
// side of its bound a score lies on (see choose.cpp).
//
// The search is built twice, chosen by its counter: the game's counts
// nothing (botscore::NoCount); the one behind the UCI engine's info line and
// the bot benchmark counts every position it visits (botscore::Count), the
// leaves that ReplyTest settles without a call included.
#include "bot.h"
#include "core/reply.h"
#include "core/rules.h"
#include "score.h"

namespace {

// noMoveScore is the score of a side to move without a legal move: mated
// when in check (a side without a king is), with the remaining depth so that
// the quicker mate counts more; otherwise stalemate, 0.
int noMoveScore(const Pos& pos, int depth) {
    if (!inCheck(pos, pos.side)) return 0;
    return pos.side == WHITE ? -MATE - depth : MATE + depth;
}

// leafScore: at depth 0 (or below) only whether a legal move exists matters
// before the evaluation, which is score.
inline int leafScore(const Pos& pos, int depth, int score) {
    return hasLegalMove(pos) ? score : noMoveScore(pos, depth);
}

// inPass returns true when the loop's pass takes m: an ordered loop takes
// the captures in pass 0 and the other moves in pass 1, a loop in list
// order everything in its one pass, pass 1.
inline bool inPass(const Pos& pos, const Move& m, bool ordered, int pass) {
    return !ordered || (pos.board[m.to] != EMPTY) == (pass == 0);
}

// takeScore folds the score s of a child into its node's loop, for the
// node's side SIDE: the best score so far and the window's bound of that
// side. It returns true when s is a new best score.
template <int SIDE>
inline bool takeScore(int s, int& best, int& alpha, int& beta) {
    if (SIDE == WHITE) {
        if (s > alpha) alpha = s;
        if (s <= best) return false;
    } else {
        if (s < beta) beta = s;
        if (s >= best) return false;
    }
    best = s;
    return true;
}

// frontier searches a depth-1 node, whose children are leaves, each
// visited by counter. lowest, when given, receives the index of the move
// that last improved the best score. ordered: the captures first, then the
// other moves, each in list order.
template <int SIDE, class Counter>
int frontier(const Pos& pos, const MoveList& moves, int alpha, int beta, int score, bool byLegalMove, bool ordered,
             Counter counter, int* lowest = nullptr) {
    const ReplyTest test(pos, byLegalMove);
    int best = SIDE == WHITE ? -INF : INF;
    for (int pass = ordered ? 0 : 1; pass < 2; ++pass)
        for (int i = 0; i < moves.size(); ++i) {
            const Move& m = moves[i];
            if (!inPass(pos, m, ordered, pass)) continue;
            counter.visit();
            const int childEval = score + botscore::moveDelta(pos, m);
            const int s = test.hasReply(pos, m) ? childEval : leafScore(applyMove(pos, m), 0, childEval);
            if (takeScore<SIDE>(s, best, alpha, beta) && lowest) *lowest = i;
            if (alpha >= beta) return best;
        }
    return best;
}

// interior searches a node of depth 2 or more with its legal moves; the
// search of each child visits it.
template <int SIDE, class Counter>
int interior(const Pos& pos, const MoveList& moves, int depth, int alpha, int beta, int score, bool ordered,
             Counter counter) {
    int best = SIDE == WHITE ? -INF : INF;
    for (int pass = ordered ? 0 : 1; pass < 2; ++pass)
        for (const Move& m : moves) {
            if (!inPass(pos, m, ordered, pass)) continue;
            const int s = botscore::search(applyMove(pos, m), depth - 1, alpha, beta,
                                           score + botscore::moveDelta(pos, m), true, ordered, counter);
            takeScore<SIDE>(s, best, alpha, beta);
            if (alpha >= beta) return best;  // the cut-off counts the move that caused it
        }
    return best;
}

}  // namespace

template <class Counter>
botscore::Lowest botscore::lowestLeaf(const Pos& pos, const MoveList& moves, int score, Counter counter) {
    // A minimising loop with the full window: beta only falls to scores
    // above -INF, so no cut-off ever comes and every move is scored.
    Lowest lowest{0, 0};
    lowest.score = frontier<BLACK>(pos, moves, -INF, INF, score, false, false, counter, &lowest.index);
    return lowest;
}

template <class Counter>
int botscore::search(const Pos& pos, int depth, int alpha, int beta, int score, bool byLegalMove, bool ordered,
                     Counter counter) {
    counter.visit();
    if (depth <= 0) return leafScore(pos, depth, score);

    const MoveList moves = genLegal(pos);
    if (moves.empty()) return noMoveScore(pos, depth);
    if (depth == 1)
        return pos.side == WHITE ? frontier<WHITE>(pos, moves, alpha, beta, score, byLegalMove, ordered, counter)
                                 : frontier<BLACK>(pos, moves, alpha, beta, score, byLegalMove, ordered, counter);
    return pos.side == WHITE ? interior<WHITE>(pos, moves, depth, alpha, beta, score, ordered, counter)
                             : interior<BLACK>(pos, moves, depth, alpha, beta, score, ordered, counter);
}

// The game's search and the counting one.
template int botscore::search(const Pos&, int, int, int, int, bool, bool, botscore::NoCount);
template int botscore::search(const Pos&, int, int, int, int, bool, bool, botscore::Count);
template botscore::Lowest botscore::lowestLeaf(const Pos&, const MoveList&, int, botscore::NoCount);
template botscore::Lowest botscore::lowestLeaf(const Pos&, const MoveList&, int, botscore::Count);

int alphabeta(const Pos& pos, int depth, int alpha, int beta) {
    return botscore::search(pos, depth, alpha, beta, evaluate(pos), false, false);
}
