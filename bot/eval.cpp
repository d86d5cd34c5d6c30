// eval.cpp: the static evaluation, a single pass over the board.
#include "bot.h"

namespace {

// Square bonus: 20 on the four centre squares, 8 on the twelve squares
// around them, 0 elsewhere; one bonus per square at most.
constexpr int centreBonus(int sq) {
    const int r = sq >> 3, c = sq & 7;
    if (r >= 3 && r <= 4 && c >= 3 && c <= 4) return 20;
    if (r >= 2 && r <= 5 && c >= 2 && c <= 5) return 8;
    return 0;
}

// The value of each piece code (index code + 6) on each square, White
// positive: material, square bonus and 6 per row a pawn has advanced.
struct PieceSquare {
    int v[13][64];
    constexpr PieceSquare() : v() {
        for (int code = -6; code <= 6; ++code)
            for (int sq = 0; sq < 64; ++sq) {
                if (code == 0) continue;
                const int t = code < 0 ? -code : code;
                int x = PIECE_VAL[t] + centreBonus(sq);
                if (code == 1) x += 6 * (6 - (sq >> 3));
                if (code == -1) x += 6 * ((sq >> 3) - 1);
                v[code + 6][sq] = code > 0 ? x : -x;
            }
    }
};
constexpr PieceSquare PST;

}  // namespace

int evaluate(const Pos& pos) {
    int score = 0;
    for (int sq = 0; sq < 64; ++sq) score += PST.v[pos.board[sq] + 6][sq];
    return score;
}
