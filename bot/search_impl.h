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

// VELKARIS_NOINLINE keeps a function out of its callers. frontier stays a
// function of its own: inlined into search, it leaves search too large for
// GCC to inline ReplyTest::hasReply into the loop over the leaves, and the
// reply costs more instructions (scripts/count-bot.sh --base shows it).
#if defined(_MSC_VER)
#define VELKARIS_NOINLINE __declspec(noinline)
#elif defined(__GNUC__)
#define VELKARIS_NOINLINE __attribute__((noinline))
#else
#define VELKARIS_NOINLINE
#endif

// The search's helpers, named by no other part of the bot.
namespace botscore::detail {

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

// firstPass is the loop's first pass: a loop that takes the captures first
// takes them in pass 0 and the other moves in pass 1, a loop in list order
// everything in its one pass, pass 1. inPass returns true when the pass
// takes m.
inline int firstPass(Order order) { return order == Order::CapturesFirst ? 0 : 1; }
inline bool inPass(const Pos& pos, const Move& m, Order order, int pass) {
    return order == Order::List || (pos.board[m.to] != EMPTY) == (pass == 0);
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
// that last improved the best score.
template <int SIDE, class Counter>
VELKARIS_NOINLINE int frontier(const Pos& pos, const MoveList& moves, int alpha, int beta, int score, Origin origin,
                               Order order, Counter counter, int* lowest = nullptr) {
    const ReplyTest test(pos, origin == Origin::LegalMove);
    int best = SIDE == WHITE ? -INF : INF;
    for (int pass = firstPass(order); pass < 2; ++pass)
        for (int i = 0; i < moves.size(); ++i) {
            const Move& m = moves[i];
            if (!inPass(pos, m, order, pass)) continue;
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
int interior(const Pos& pos, const MoveList& moves, int depth, int alpha, int beta, int score, Order order,
             Counter counter) {
    int best = SIDE == WHITE ? -INF : INF;
    for (int pass = firstPass(order); pass < 2; ++pass)
        for (const Move& m : moves) {
            if (!inPass(pos, m, order, pass)) continue;
            const int s = botscore::search(applyMove(pos, m), depth - 1, alpha, beta,
                                           score + botscore::moveDelta(pos, m), Origin::LegalMove, order, counter);
            takeScore<SIDE>(s, best, alpha, beta);
            if (alpha >= beta) return best;  // the cut-off counts the move that caused it
        }
    return best;
}

}  // namespace botscore::detail

template <class Counter>
botscore::Lowest botscore::lowestLeaf(const Pos& pos, const MoveList& moves, int score, Counter counter) {
    // A minimising loop with the full window: beta only falls to scores
    // above -INF, so no cut-off ever comes and every move is scored.
    Lowest lowest{0, 0};
    lowest.score =
        detail::frontier<BLACK>(pos, moves, -INF, INF, score, Origin::Any, Order::List, counter, &lowest.index);
    return lowest;
}

template <class Counter>
int botscore::search(const Pos& pos, int depth, int alpha, int beta, int score, Origin origin, Order order,
                     Counter counter) {
    counter.visit();
    if (depth <= 0) return detail::leafScore(pos, depth, score);

    const MoveList moves = genLegal(pos);
    if (moves.empty()) return detail::noMoveScore(pos, depth);
    if (depth == 1)
        return pos.side == WHITE ? detail::frontier<WHITE>(pos, moves, alpha, beta, score, origin, order, counter)
                                 : detail::frontier<BLACK>(pos, moves, alpha, beta, score, origin, order, counter);
    return pos.side == WHITE ? detail::interior<WHITE>(pos, moves, depth, alpha, beta, score, order, counter)
                             : detail::interior<BLACK>(pos, moves, depth, alpha, beta, score, order, counter);
}
