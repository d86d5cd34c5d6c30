// attack.cpp: isAttacked, the one attack test of the system. The cheap tests
// (pawns, knights, king) run before the line walks; the first hit answers.
#include "rules.h"

bool isAttacked(const Pos& p, int sq, int bySide) {
    const int r = rowOf(sq), c = colOf(sq), s = bySide;
    const std::int8_t* b = p.board;

    // A pawn of side s attacking sq stands one row nearer s's own back rank.
    const int pr = r + s;
    if (pr >= 0 && pr < 8) {
        if (c > 0 && b[squareAt(pr, c - 1)] == s) return true;
        if (c < 7 && b[squareAt(pr, c + 1)] == s) return true;
    }
    for (const steps::Step& k : steps::kn) {
        const int rr = r + k.dr, cc = c + k.dc;
        if (onBoard(rr, cc) && b[squareAt(rr, cc)] == KNIGHT * s) return true;
    }
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            const int rr = r + dr, cc = c + dc;
            if (onBoard(rr, cc) && b[squareAt(rr, cc)] == KING * s) return true;
        }
    for (int d = 0; d < 8; ++d) {
        int rr = r + steps::dirs[d].dr, cc = c + steps::dirs[d].dc;
        while (onBoard(rr, cc)) {
            const int code = b[squareAt(rr, cc)];
            if (code != EMPTY) {
                const int t = code * s;  // positive when the piece is of side s
                if (d < 4 ? (t == ROOK || t == QUEEN) : (t == BISHOP || t == QUEEN)) return true;
                break;
            }
            rr += steps::dirs[d].dr;
            cc += steps::dirs[d].dc;
        }
    }
    return false;
}
