// apply_test.cpp: applyMove, case by case: the piece moved or promoted, the
// castling rook, the rights withdrawn, the turn passed, the input untouched.
#include <gtest/gtest.h>

#include "core/rules.h"
#include "engine/notation.h"

namespace {

struct ApplyCase {
    const char* before;  // FEN
    const char* move;    // long algebraic; a trailing letter sets promo
    const char* after;   // FEN of the expected result
};

const ApplyCase CASES[] = {
    // An ordinary move: only the two squares and the turn change.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "e2e4",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq"},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq", "g8f6",
     "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq"},
    // A capture overwrites the destination.
    {"4k3/8/8/3p4/4P3/8/8/4K3 w -", "e4d5", "4k3/8/8/3P4/8/8/8/4K3 b -"},
    // Castling moves the rook and clears both rights of the mover (castle 12, 3).
    {"4k3/8/8/8/8/8/8/R3K2R w KQkq", "e1g1", "4k3/8/8/8/8/8/8/R4RK1 b kq"},
    {"4k3/8/8/8/8/8/8/R3K2R w KQkq", "e1c1", "4k3/8/8/8/8/8/8/2KR3R b kq"},
    {"r3k2r/8/8/8/8/8/8/4K3 b KQkq", "e8g8", "r4rk1/8/8/8/8/8/8/4K3 w KQ"},
    {"r3k2r/8/8/8/8/8/8/4K3 b KQkq", "e8c8", "2kr3r/8/8/8/8/8/8/4K3 w KQ"},
    // A rook leaving its corner: 14, 13; a Black rook leaving h8 with 12: 8.
    {"4k3/8/8/8/8/8/8/R3K2R w KQkq", "h1h5", "4k3/8/8/7R/8/8/8/R3K3 b Qkq"},
    {"4k3/8/8/8/8/8/8/R3K2R w KQkq", "a1a3", "4k3/8/8/8/8/R7/8/4K2R b Kkq"},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq", "h8h5", "r3k3/8/8/7r/8/8/8/4K3 w q"},
    // Captures on a corner withdraw the right of that corner: 7, 14, 11.
    {"r3k3/8/8/8/8/8/6B1/4K3 w KQkq", "g2a8", "B3k3/8/8/8/8/8/8/4K3 b KQk"},
    {"4k3/8/8/8/7r/8/8/4K2R b KQkq", "h4h1", "4k3/8/8/8/8/8/8/4K2r w Qkq"},
    {"4k2r/8/8/8/8/2B5/8/4K3 w KQkq", "c3h8", "4k2B/8/8/8/8/8/8/4K3 b KQq"},
    // Any move onto a king's home square clears that side's rights.
    {"4k3/8/8/4r3/8/8/8/3K4 b KQkq", "e5e1", "4k3/8/8/8/8/8/8/3Kr3 w kq"},
    // The king's one-square move clears its rights and moves no rook.
    {"4k3/8/8/8/8/8/8/R3K2R w KQkq", "e1f1", "4k3/8/8/8/8/8/8/R4K1R b kq"},
    // Promotion writes promo times the side: 7 (a8 touched), 14 (h1 touched), 15.
    {"4k3/P7/8/8/8/8/8/4K3 w KQkq", "a7a8q", "Q3k3/8/8/8/8/8/8/4K3 b KQk"},
    {"4k3/8/8/8/8/8/7p/4K3 b KQkq", "h2h1q", "4k3/8/8/8/8/8/8/4K2q w Qkq"},
    {"1n2k3/P7/8/8/8/8/8/4K3 w KQkq", "a7b8q", "1Q2k3/8/8/8/8/8/8/4K3 b KQkq"},
    // promo is applied to whatever piece moves, and only when set.
    {"4k3/8/8/8/8/8/8/1N2K3 w -", "b1c3q", "4k3/8/8/8/8/2Q5/8/4K3 b -"},
    {"4k3/8/8/8/8/8/8/1N2K3 w -", "b1c3", "4k3/8/8/8/8/2N5/8/4K3 b -"},
    // The castling rook is written, not moved: the corner is not read.
    {"4k3/8/8/8/8/8/8/4K3 w KQkq", "e1g1", "4k3/8/8/8/8/8/8/5RK1 b kq"},
    {"4k3/8/8/8/8/8/8/N3K3 w KQkq", "e1c1", "4k3/8/8/8/8/8/8/2KR4 b kq"},
    {"4k2n/8/8/8/8/8/8/4K3 b KQkq", "e8g8", "5rk1/8/8/8/8/8/8/4K3 w KQ"},
    // A king's two-square move to another square moves no rook and, away
    // from the six squares, changes no right.
    {"4k3/8/8/8/8/8/8/3K4 w KQkq", "d1f1", "4k3/8/8/8/8/8/8/5K2 b KQkq"},
    {"4k3/8/8/8/3K4/8/8/7R w KQkq", "d4f4", "4k3/8/8/8/5K2/8/8/7R b KQkq"},
    // Only a king castles: a queen's e1-g1 leaves the rook on h1.
    {"4k3/8/8/8/8/8/8/4Q2R w KQkq", "e1g1", "4k3/8/8/8/8/8/8/6QR b kq"},
    // No en passant: a pawn moving diagonally onto an empty square removes nothing.
    {"4k3/8/8/3pP3/8/8/8/4K3 w -", "e5d6", "4k3/8/3P4/3p4/8/8/8/4K3 b -"},
    // Rights already clear stay clear; bits are never set.
    {"r3k2r/8/8/8/8/8/8/R3K2R b Kq", "e8e7", "r6r/4k3/8/8/8/8/8/R3K2R w K"},
};

TEST(ApplyMove, GivesTheExpectedPositionAndLeavesItsInputAlone) {
    for (const ApplyCase& c : CASES) {
        SCOPED_TRACE(std::string(c.before) + " " + c.move);
        const Pos before = fenPos(c.before);
        const Pos copy = before;
        Move m{};
        ASSERT_TRUE(parseMove(c.move, m));
        const Pos after = applyMove(before, m);
        EXPECT_EQ(writeFen(after), writeFen(fenPos(c.after)));
        EXPECT_EQ(after, fenPos(c.after));
        EXPECT_EQ(before, copy);
    }
}

// Every entry of a rights table row, from both ends of a move: each of the
// six squares clears exactly its bits, whichever end of the move it is.
TEST(ApplyMove, ClearsTheRightsOfEachHomeSquareFromEitherEnd) {
    struct Row {
        int square;
        int cleared;
    };
    const Row rows[] = {{SQ_E1, CASTLE_WK | CASTLE_WQ}, {SQ_H1, CASTLE_WK}, {SQ_A1, CASTLE_WQ},
                        {SQ_E8, CASTLE_BK | CASTLE_BQ}, {SQ_H8, CASTLE_BK}, {SQ_A8, CASTLE_BQ}};
    const int elsewhere = 36;  // e4, in no row
    for (const Row& r : rows) {
        for (int start = 0; start < 16; ++start) {
            Pos p = fenPos("8/8/8/8/8/8/8/8 w -");
            p.castle = static_cast<std::uint8_t>(start);
            p.board[r.square] = KNIGHT;  // a piece that is neither king nor rook
            EXPECT_EQ(applyMove(p, {r.square, elsewhere, 0}).castle, start & ~r.cleared) << r.square << " from";
            p.board[r.square] = EMPTY;
            p.board[elsewhere] = KNIGHT;
            EXPECT_EQ(applyMove(p, {elsewhere, r.square, 0}).castle, start & ~r.cleared) << r.square << " onto";
        }
    }
}

}  // namespace
