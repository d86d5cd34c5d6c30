// choice_impl.h: inside the bot. The choice of a reply as a template on the
// search's counter (score.h): choose.cpp builds the game's, which counts
// nothing, and counted.cpp the counting one, in a library of its own. Why the
// candidates may be taken in any order with their bounds is told in
// choose.cpp.
#pragma once

#include <cstdlib>

#include "bot.h"
#include "core/rules.h"
#include "score.h"

namespace botchoice {

// searchedChoice is the searched reply at this level from moves, the legal
// moves of pos (at least one); counter visits every candidate's child and
// every position searched below it.
template <class Counter>
BotChoice searchedChoice(const Pos& pos, const MoveList& moves, int level, Counter counter) {
    const int d = botDepth(level);
    const int score = evaluate(pos);
    if (d == 1) {  // the children are leaves
        const botscore::Lowest lowest = botscore::lowestLeaf(pos, moves, score, counter);
        return BotChoice{moves[lowest.index], false, lowest.score};
    }

    // Candidates taken by their own change of the score, lowest first.
    const botscore::Candidates cand = botscore::likeliestFirst(pos, moves);
    int best = INF, chosen = -1;
    for (const int i : cand.order) {
        const int beta = chosen < 0 ? INF : i < chosen ? best + 1 : best;
        const Pos child = applyMove(pos, moves[i]);
        const int s = botscore::search(child, d - 1, -INF, beta, score + cand.delta[static_cast<std::size_t>(i)],
                                       botscore::Origin::LegalMove, botscore::Order::CapturesFirst, counter);
        if (s < best || (s == best && i < chosen)) {
            best = s;
            chosen = i;
        }
    }
    return BotChoice{moves[chosen], false, best};  // the winner's score comes back exact
}

// choice is botChoice with the searched reply's positions visited by counter.
template <class Counter>
BotChoice choice(const Pos& pos, int level, Counter counter) {
    const MoveList moves = genLegal(pos);
    if (moves.empty()) return BotChoice{Move{0, 0, 0}, false, 0};  // outside the contract: nothing to choose from

    // Level 0 plays a random legal move half of the time, unsearched.
    if (level == 0 && std::rand() % 100 < 50) return BotChoice{moves[std::rand() % moves.size()], true, 0};
    return searchedChoice(pos, moves, level, counter);
}

}  // namespace botchoice
