// search.cpp: alphabeta, a fixed-depth fail-soft minimax search with
// alpha-beta cut-offs. No move ordering, no tables, no quiescence.
#include "bot.h"

#include "core/rules.h"

namespace {

// noMoveScore is the score of a side to move without a legal move: mated
// when in check (a side without a king is), with the remaining depth so that
// the quicker mate counts more; otherwise stalemate, 0.
int noMoveScore(const Pos& pos, int depth) {
    if (!inCheck(pos, pos.side)) return 0;
    return pos.side == WHITE ? -MATE - depth : MATE + depth;
}

}  // namespace

int alphabeta(const Pos& pos, int depth, int alpha, int beta) {
    // Leaf: only whether a legal move exists matters before the evaluation.
    if (depth <= 0) return hasLegalMove(pos) ? evaluate(pos) : noMoveScore(pos, depth);

    const MoveList moves = genLegal(pos);
    if (moves.empty()) return noMoveScore(pos, depth);

    if (pos.side == WHITE) {
        int best = -INF;
        for (const Move& m : moves) {
            const int s = alphabeta(applyMove(pos, m), depth - 1, alpha, beta);
            if (s > best) best = s;
            if (s > alpha) alpha = s;
            if (alpha >= beta) break;  // the cut-off counts the move that caused it
        }
        return best;
    }
    int best = INF;
    for (const Move& m : moves) {
        const int s = alphabeta(applyMove(pos, m), depth - 1, alpha, beta);
        if (s < best) best = s;
        if (s < beta) beta = s;
        if (alpha >= beta) break;
    }
    return best;
}
