// search_impl.h: inside the bot. The definitions of the search's templates
// (botscore::search and botscore::lowestLeaf, declared in score.h), for the
// two files that build them: search.cpp builds the game's, which counts
// nothing (botscore::NoCount), and counted.cpp the one behind the UCI
// engine's info line and the bot benchmark (botscore::Count), which goes
// into a library of its own, so that the game's program holds no counter.
#pragma once

#include "bot.h"
#include "core/reply.h"
#include "core/rules.h"
#include "score.h"

// The helpers have internal linkage, as they had when they lived in
// search.cpp alone: each of the two files gets its own copy, and GCC inlines
// the game's search exactly as before (callgrind: the same instructions per
// reply at every level).
namespace {

// noMoveScore is the score of a side to move without a legal move: mated
// when in check (a side without a king is), with the remaining depth so that
// the quicker mate counts more; otherwise stalemate, 0.
inline int noMoveScore(const Pos& pos, int depth) {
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
