// choose.cpp: chooseBotMove, the bot's reply. Scores are White's, so the
// bot takes the lowest; of equal scores the first generated move wins.
#include "bot.h"

#include <cstdlib>

#include "core/rules.h"

int botDepth(int level) {
    if (level == 0) return 1;
    if (level == 1) return 2;
    return 3;
}

Move chooseBotMove(const Pos& pos, int level) {
    const MoveList moves = genLegal(pos);
    if (moves.empty()) return Move{0, 0, 0};  // outside the contract: nothing to choose from
    Move choice = moves[0];

    // Level 0 plays a random legal move half of the time, unsearched.
    if (level == 0 && std::rand() % 100 < 50) return moves[std::rand() % moves.size()];

    const int d = botDepth(level);
    int best = INF;
    for (const Move& m : moves) {
        // A fresh full window for every candidate: no bound carries over.
        const int s = alphabeta(applyMove(pos, m), d - 1, -INF, INF);
        if (s < best) {
            best = s;
            choice = m;
        }
    }
    return choice;
}
