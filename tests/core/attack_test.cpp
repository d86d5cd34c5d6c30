// attack_test.cpp: isAttacked, case by case. Each board is tested with
// every side to move and castling value, which must not change the answer.
#include <gtest/gtest.h>

#include "core/rules.h"
#include "engine/notation.h"

namespace {

struct AttackCase {
    const char* board;  // FEN placement
    const char* square;
    int bySide;
    bool attacked;
};

const AttackCase CASES[] = {
    // Pawns attack diagonally forward only.
    {"8/8/8/8/8/3P4/8/8", "e4", WHITE, true},
    {"8/8/8/8/8/5P2/8/8", "e4", WHITE, true},
    {"8/8/8/8/8/4P3/8/8", "e4", WHITE, false},  // straight ahead
    {"8/8/8/3P4/8/8/8/8", "e4", WHITE, false},  // backward
    {"8/8/8/3p4/8/8/8/8", "e4", BLACK, true},
    {"8/8/8/8/8/3p4/8/8", "e4", BLACK, false},
    {"8/8/8/3p4/8/8/8/8", "e4", WHITE, false},  // a Black pawn does not attack for White
    // Edge files: no attack wraps from file h to file a or back.
    {"8/8/8/8/8/8/1P6/8", "a3", WHITE, true},
    {"8/8/8/8/8/7P/8/8", "a3", WHITE, false},
    {"8/6p1/8/8/8/8/8/8", "h6", BLACK, true},
    {"8/8/p7/8/8/8/8/8", "h6", BLACK, false},
    // Back ranks: no pawn attacks its own back rank.
    {"8/8/8/8/8/8/2P1P3/8", "d1", WHITE, false},
    {"8/2p1p3/8/8/8/8/8/8", "d8", BLACK, false},
    // Knights.
    {"8/8/8/8/8/1N6/8/8", "a1", WHITE, true},
    {"8/8/8/8/8/8/2N5/8", "a1", WHITE, true},
    {"8/8/8/8/8/6N1/8/8", "a1", WHITE, false},  // would wrap
    {"8/8/8/8/8/8/7N/8", "a3", WHITE, false},   // would wrap
    {"8/8/5n2/8/8/8/8/8", "e4", BLACK, true},
    {"8/8/5n2/8/8/8/8/8", "e4", WHITE, false},
    {"8/8/8/8/8/8/8/1N6", "a1", WHITE, false},  // a king's step, not a jump
    // Kings: the eight neighbours only.
    {"8/8/8/8/8/8/8/4K3", "d2", WHITE, true},
    {"8/8/8/8/8/8/8/4K3", "e3", WHITE, false},
    {"8/8/8/8/8/8/8/4K3", "e8", WHITE, false},
    {"8/8/8/7K/8/8/8/8", "a4", WHITE, false},  // would wrap
    {"8/8/8/8/8/8/8/4k3", "f1", BLACK, true},
    // Lines up to and including the first occupied square.
    {"8/8/8/8/8/8/8/R7", "a8", WHITE, true},
    {"8/8/8/8/P7/8/8/R7", "a8", WHITE, false},
    {"8/8/8/8/p7/8/8/R7", "a8", WHITE, false},
    {"8/8/8/8/P7/8/8/R7", "a4", WHITE, true},  // its own pawn is defended
    {"8/8/8/8/p7/8/8/R7", "a4", WHITE, true},
    {"8/8/8/8/8/8/8/3Q4", "h5", WHITE, true},
    {"8/8/8/8/8/8/8/3Q4", "d8", WHITE, true},
    {"8/8/8/8/8/8/8/2B5", "a3", WHITE, true},
    {"8/8/8/8/8/8/8/4B3", "e8", WHITE, false},   // a bishop on a line
    {"8/8/8/8/8/8/8/R7", "h8", WHITE, false},    // a rook on a diagonal
    {"8/8/8/8/7R/8/8/8", "a3", WHITE, false},    // would wrap from h4 to a3
    {"8/8/8/8/K7/8/8/R7", "a8", WHITE, false},   // its own king blocks the rook
    {"8/8/8/8/8/8/1N6/B7", "c3", WHITE, false},  // its own knight blocks the bishop
    {"8/8/8/3N4/8/8/8/3r4", "d8", BLACK, false},
    {"8/8/8/8/8/8/8/r6q", "a8", BLACK, true},
    {"q7/8/8/8/8/8/8/8", "h1", BLACK, true},
    {"q7/8/8/8/8/8/8/8", "h1", WHITE, false},
    // The content of the square itself never matters.
    {"8/8/8/8/4B3/8/3N4/8", "e4", WHITE, true},
    {"8/8/8/8/4b3/8/3N4/8", "e4", WHITE, true},
    {"8/8/8/8/4K3/8/3N4/8", "e4", WHITE, true},
    {"8/8/8/8/4N3/8/8/8", "e4", WHITE, false},
};

TEST(IsAttacked, AnswersEveryCaseWhateverSideAndCastling) {
    for (const AttackCase& c : CASES) {
        for (const char* tail : {" w -", " b -", " w KQkq", " b Kq"}) {
            const std::string fen = std::string(c.board) + tail;
            SCOPED_TRACE(fen + " " + c.square + (c.bySide == WHITE ? " by White" : " by Black"));
            const Pos p = fenPos(fen);
            EXPECT_EQ(isAttacked(p, parseSquare(c.square), c.bySide), c.attacked);
        }
    }
}

TEST(IsAttacked, AgreesWithAPlainScanOfEveryPieceOnBusyBoards) {
    // For every square and side: the square is attacked exactly when some
    // piece of that side could capture an enemy king placed there, which a
    // generator-independent walk over each piece's pattern decides.
    const char* boards[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w",
    };
    for (const char* b : boards) {
        const Pos p = fenPos(std::string(b) + " -");
        for (int sq = 0; sq < 64; ++sq) {
            for (int s : {WHITE, BLACK}) {
                bool expect = false;
                for (int from = 0; from < 64 && !expect; ++from) {
                    const int code = p.board[from];
                    if (code * s <= 0) continue;
                    const int dr = rowOf(sq) - rowOf(from), dc = colOf(sq) - colOf(from);
                    const int adr = dr < 0 ? -dr : dr, adc = dc < 0 ? -dc : dc;
                    const int t = code * s;
                    if (t == PAWN) expect = dr == -s && adc == 1;
                    if (t == KNIGHT) expect = (adr == 1 && adc == 2) || (adr == 2 && adc == 1);
                    if (t == KING) expect = adr <= 1 && adc <= 1 && (adr | adc) != 0;
                    const bool line = (dr == 0) != (dc == 0), diag = adr == adc && adr != 0;
                    if ((line && (t == ROOK || t == QUEEN)) || (diag && (t == BISHOP || t == QUEEN))) {
                        const int sr = (dr > 0) - (dr < 0), scol = (dc > 0) - (dc < 0);
                        bool clear = true;
                        for (int r = rowOf(from) + sr, c = colOf(from) + scol; squareAt(r, c) != sq; r += sr, c += scol)
                            if (p.board[squareAt(r, c)] != EMPTY) clear = false;
                        expect = clear;
                    }
                }
                EXPECT_EQ(isAttacked(p, sq, s), expect) << b << " " << squareName(sq) << " by " << s;
            }
        }
    }
}

}  // namespace
