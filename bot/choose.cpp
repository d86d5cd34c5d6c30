// choose.cpp: chooseBotMove, the bot's reply: the lowest of White's scores,
// the first generated of equal ones, as full windows would choose, for less work.
//
// For alpha < beta, fail-soft alpha-beta in any move order returns r with:
// alpha < r < beta means r == v, the full-window score; r >= beta means
// v >= r; r <= alpha means v <= r. By induction on the depth: leaves, mates
// and stalemates are exact; a White node searches each child with (a, beta),
// a the larger of alpha and the scores so far, so a < beta; without a cut-off
// each v_i <= s_i < beta, and the first child reaching the maximum r > alpha
// had a < r, so v == r; a cut-off comes at the first s >= beta, the maximum,
// with v_i >= s. Black mirrors. So (-INF, beta) gives v when v < beta, else a
// score >= beta. The candidates may thus go likeliest first (lowest own change
// of the score), the searches below them captures first (Order::CapturesFirst),
// each bounded by best, the score of `chosen`: (-INF, best) after it in the
// list, (-INF, best + 1) before it (scores are integers). A candidate then
// wins exactly when full windows would choose it, and comes back exact; a
// loser returns at or above its beta and changes nothing; the first meets a
// full window. Level 0's children are leaves, which no window changes:
// lowestLeaf scores them all in list order with the search's test for a move.
#include <algorithm>
#include <vector>

#include "bot.h"
#include "choice_impl.h"
#include "core/rules.h"
#include "score.h"

botscore::Candidates botscore::likeliestFirst(const Pos& pos, const MoveList& moves) {
    const std::size_t n = static_cast<std::size_t>(moves.size());
    Candidates c{std::vector<int>(n), std::vector<int>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        c.order[i] = static_cast<int>(i);
        c.delta[i] = moveDelta(pos, moves[static_cast<int>(i)]);
    }
    std::stable_sort(c.order.begin(), c.order.end(), [&c](int a, int b) {
        return c.delta[static_cast<std::size_t>(a)] < c.delta[static_cast<std::size_t>(b)];
    });
    return c;
}

int botDepth(int level) {
    if (level == 0) return 1;
    if (level == 1) return 2;
    return 3;
}

BotChoice botChoice(const Pos& pos, int level) { return botchoice::choice(pos, level, botscore::NoCount{}); }

Move chooseBotMove(const Pos& pos, int level) { return botChoice(pos, level).move; }
