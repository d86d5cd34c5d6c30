// node_count.cpp: the counting passes over the literal search and over the
// bot's own one.
#include "tools/node_count.h"

#include <algorithm>
#include <vector>

#include "bot/bot.h"
#include "bot/score.h"
#include "core/rules.h"

namespace {

// noMoveScore returns the score of pos with no legal move, depth plies left:
// 0 for stalemate, the mate score for the side to move's checkmate.
int noMoveScore(const Pos& pos, int depth) {
    if (!inCheck(pos, pos.side)) return 0;
    return pos.side == WHITE ? -MATE - depth : MATE + depth;
}

// countedSearch is alphabeta read literally, adding one to nodes per call;
// ordered: each node tries its captures first, then its other moves, as
// the bot's search does below its candidates.
int countedSearch(const Pos& pos, int depth, int alpha, int beta, bool ordered, std::int64_t& nodes) {
    ++nodes;
    // A leaf needs only whether a legal move exists, not the list of them.
    if (depth == 0) return hasLegalMove(pos) ? evaluate(pos) : noMoveScore(pos, 0);
    const MoveList moves = genLegal(pos);
    if (moves.empty()) return noMoveScore(pos, depth);
    int best = pos.side == WHITE ? -INF : INF;
    for (int pass = ordered ? 0 : 1; pass < 2; ++pass)
        for (const Move& m : moves) {
            if (ordered && (pos.board[m.to] != EMPTY) != (pass == 0)) continue;
            const int s = countedSearch(applyMove(pos, m), depth - 1, alpha, beta, ordered, nodes);
            if (pos.side == WHITE) {
                if (s > best) best = s;
                if (s > alpha) alpha = s;
            } else {
                if (s < best) best = s;
                if (s < beta) beta = s;
            }
            if (alpha >= beta) return best;
        }
    return best;
}

// Reply runs one reply's candidates in the windows of the literal choice
// (list order, full windows) or of the bot's (likeliest first, each bounded
// by the best so far; at level 0 every leaf in list order), with the node
// count and, for the bot's when asked (check), a check of each score
// against its own search.
struct Reply {
    std::int64_t nodes = 0;
    bool agrees = true;
    Move choice{0, 0, 0};

    Reply(const Pos& pos, int level, bool bot, bool check) {
        const int d = botDepth(level);
        const MoveList moves = genLegal(pos);
        std::vector<int> order(static_cast<std::size_t>(moves.size()));
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        if (bot && d > 1) order = botscore::likeliestFirst(pos, moves).order;
        int best = INF, chosen = -1;
        for (const int i : order) {
            const bool bounded = bot && d > 1 && chosen >= 0;
            const int beta = !bounded ? INF : i < chosen ? best + 1 : best;
            const Pos child = applyMove(pos, moves[i]);
            const int s = countedSearch(child, d - 1, -INF, beta, bot, nodes);
            if (bot && check)
                agrees = agrees && s == botscore::search(child, d - 1, -INF, beta, evaluate(child), true, true);
            if (s < best || (s == best && i < chosen)) {
                best = s;
                chosen = i;
            }
        }
        if (chosen >= 0) choice = moves[chosen];
    }
};

}  // namespace

std::int64_t searchedReplyNodes(const Pos& pos, int level, bool bot) { return Reply(pos, level, bot, false).nodes; }

bool checkNodeCount(const Pos& pos, int level) {
    if (genLegal(pos).empty()) return false;
    const Reply r(pos, level, true, true);
    return r.agrees && (level == 0 || r.choice == chooseBotMove(pos, level));
}
