// node_count.cpp: the counting pass over the literal search.
#include "bench/bot/node_count.h"

#include "bot/bot.h"
#include "core/rules.h"

namespace {

// countedSearch is alphabeta read literally, adding one to nodes per call.
int countedSearch(const Pos& pos, int depth, int alpha, int beta, std::int64_t& nodes) {
    ++nodes;
    const MoveList moves = genLegal(pos);
    // Tested before the depth, so that mate or stalemate at a leaf is scored as such and not by
    // evaluate.
    if (moves.empty()) {
        if (!inCheck(pos, pos.side)) return 0;
        // The remaining depth makes a quicker mate weigh more: White mated with 2 plies left
        // scores -50002, at the last ply -50000.
        return pos.side == WHITE ? -MATE - depth : MATE + depth;
    }
    if (depth == 0) return evaluate(pos);
    int best = pos.side == WHITE ? -INF : INF;
    for (const Move& m : moves) {
        const int s = countedSearch(applyMove(pos, m), depth - 1, alpha, beta, nodes);
        if (pos.side == WHITE) {
            if (s > best) best = s;
            if (s > alpha) alpha = s;
        } else {
            if (s < best) best = s;
            if (s < beta) beta = s;
        }
        if (alpha >= beta) break;
    }
    return best;
}

}  // namespace

std::int64_t searchedReplyNodes(const Pos& pos, int level) {
    const int d = botDepth(level);
    std::int64_t nodes = 0;
    // Each candidate gets a full window, so the total does not depend on their order; pos itself
    // is not counted.
    for (const Move& m : genLegal(pos)) countedSearch(applyMove(pos, m), d - 1, -INF, INF, nodes);
    return nodes;
}

bool checkNodeCount(const Pos& pos, int level) {
    const int d = botDepth(level);
    const MoveList moves = genLegal(pos);
    if (moves.empty()) return false;
    Move choice = moves[0];
    int best = INF;
    for (const Move& m : moves) {
        const Pos child = applyMove(pos, m);
        std::int64_t nodes = 0;
        const int s = countedSearch(child, d - 1, -INF, INF, nodes);
        if (s != alphabeta(child, d - 1, -INF, INF)) return false;
        // Black takes the lowest score, and the strict comparison keeps the earliest of equals:
        // 30, 10, 10 picks the second move.
        if (s < best) {
            best = s;
            choice = m;
        }
    }
    // Level 0 may reply at random, so only its scores are compared and chooseBotMove is not
    // called.
    return level == 0 || choice == chooseBotMove(pos, level);
}
