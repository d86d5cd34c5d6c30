// choose.cpp: chooseBotMove, the bot's reply. Scores are White's, so the
// bot takes the lowest; of equal scores the first generated move wins.
//
// The choice is that of scoring every candidate with a fresh full window,
// for less work: each candidate is searched only as far as needed to tell
// whether it beats the best so far. The candidate's child, White to move, is
// searched by a fail-soft alpha-beta whose result r for a window (alpha,
// beta) with alpha < beta relates to the full-window score v thus:
//     alpha < r < beta  means  r == v;   r >= beta  means  v >= r;
//     r <= alpha  means  v <= r.
// (By induction over the depth, whatever the order of the moves: a leaf, a
// mate or a stalemate is exact for any window. At a White node every child
// is searched with (a, beta), a the larger of alpha and the scores so far,
// so a < beta while the loop runs; with no cut-off all children stay below
// beta, each v_i <= s_i, and the first child reaching the maximum r > alpha
// was searched with a < r, so it is exact and v == r; a cut-off comes at the
// first child with s >= beta, which is then the maximum, and its v_i >= s.
// Black nodes mirror this.) With alpha = -INF, below every score, a search
// with the window (-INF, beta) returns v exactly when v < beta, and a score
// at or above beta when v >= beta.
//
// So the candidates may be taken in any order, the likeliest first (the one
// whose own move lowers the score most), and the searches below them may
// try captures first (botscore::search, ordered), if each is bounded by the
// best score so far, best, held by the candidate `chosen`: a candidate
// generated after chosen gets the window (-INF, best) and wins only with
// v < best, which then comes back exact; one generated before it gets
// (-INF, best + 1) and wins also with v == best, which comes back exact too
// (scores are integers). A candidate that does not win comes back at or
// above its beta and changes nothing. The result is the first generated of
// the lowest scores, as with full windows. The first candidate taken meets
// a full window. At level 0 the children are leaves, whose scores no window
// changes: lowestLeaf scores them all in list order with the search's test
// for a legal move.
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
