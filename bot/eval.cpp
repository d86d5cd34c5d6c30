// eval.cpp: the static evaluation, a single pass over the board.
#include "bot/score.h"

int evaluate(const Pos& pos) {
    int score = 0;
    for (int sq = 0; sq < 64; ++sq) score += botscore::PST.at(pos.board[sq], sq);
    return score;
}
