// apply.cpp: applyMove plays one move on a copy of the position. It knows the
// mechanics of a move and nothing of its legality.
#include "rules.h"

namespace {

// Castling bits cleared by a move from or onto each square; 0 elsewhere.
struct CastleMask {
    std::uint8_t clear[64];
    constexpr CastleMask() : clear() {
        clear[SQ_E1] = CASTLE_WK | CASTLE_WQ;
        clear[SQ_H1] = CASTLE_WK;
        clear[SQ_A1] = CASTLE_WQ;
        clear[SQ_E8] = CASTLE_BK | CASTLE_BQ;
        clear[SQ_H8] = CASTLE_BK;
        clear[SQ_A8] = CASTLE_BQ;
    }
};
constexpr CastleMask CASTLE_CLEAR;

}  // namespace

Pos applyMove(const Pos& p, Move m) {
    Pos q = p;
    const int s = p.side;
    const std::int8_t piece = q.board[m.from];
    q.board[m.from] = EMPTY;
    q.board[m.to] = m.promo ? static_cast<std::int8_t>(m.promo * s) : piece;

    // The king's two-square move is castling: the rook is written as a
    // constant of its back rank's colour; the corner is not read.
    if (isKingTwoStep(piece, m)) {
        const CastleRook rook = castleRookFor(m.to);
        if (rook.corner >= 0) {
            q.board[rook.corner] = EMPTY;
            q.board[rook.to] = static_cast<std::int8_t>(rook.code);
        }
    }
    q.castle = static_cast<std::uint8_t>(q.castle & ~(CASTLE_CLEAR.clear[m.from] | CASTLE_CLEAR.clear[m.to]));
    q.side = -s;
    return q;
}
