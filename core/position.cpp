// position.cpp: the initial position and the king scan.
#include "rules.h"

// Rows count from Black's side: row 0 takes Black's back rank and row 7 White's. Every square is
// written, so what p.board held before does not matter.
void initPos(Pos& p) {
    static constexpr std::int8_t back[8] = {-ROOK, -KNIGHT, -BISHOP, -QUEEN, -KING, -BISHOP, -KNIGHT, -ROOK};
    for (int c = 0; c < 8; ++c) {
        p.board[squareAt(0, c)] = back[c];
        p.board[squareAt(1, c)] = -PAWN;
        for (int r = 2; r < 6; ++r) p.board[squareAt(r, c)] = EMPTY;
        p.board[squareAt(6, c)] = PAWN;
        // The table holds Black's negative codes, and negating them gives White's: -KING in column
        // 4 becomes KING on square 60.
        p.board[squareAt(7, c)] = static_cast<std::int8_t>(-back[c]);
    }
    p.side = WHITE;
    p.castle = CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ;
}

int findKing(const Pos& p, int side) {
    const int code = KING * side;
    for (int sq = 0; sq < 64; ++sq)
        if (p.board[sq] == code) return sq;
    return -1;
}

bool inCheck(const Pos& p, int side) {
    const int k = findKing(p, side);
    // The k < 0 test must come first, or findKing's -1 would reach isAttacked as a square.
    return k < 0 || isAttacked(p, k, -side);
}
