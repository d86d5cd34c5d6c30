// position_test.cpp: the vocabulary of the rules core: square numbering,
// initPos, the king scan, the check test, and MoveList keeping its order
// through growth, copies and hand-overs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/rules.h"
#include "engine/notation.h"

namespace {

TEST(Squares, NamesAndIndicesAgree) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"a8", 0}, {"h8", 7}, {"e8", 4}, {"a1", 56}, {"e1", 60}, {"h1", 63}, {"e4", 36}, {"e2", 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseSquare(c.name), c.index);
        EXPECT_EQ(squareName(c.index), c.name);
        EXPECT_EQ(squareAt(rowOf(c.index), colOf(c.index)), c.index);
    }
    const int named[16] = {SQ_A8, SQ_B8, SQ_C8, SQ_D8, SQ_E8, SQ_F8, SQ_G8, SQ_H8,
                           SQ_A1, SQ_B1, SQ_C1, SQ_D1, SQ_E1, SQ_F1, SQ_G1, SQ_H1};
    const char* names[16] = {"a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
                             "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(squareName(named[i]), names[i]);
}

TEST(Squares, OnBoardRejectsEveryStepOffAnEdge) {
    for (int r = -2; r < 10; ++r)
        for (int c = -2; c < 10; ++c) EXPECT_EQ(onBoard(r, c), r >= 0 && r < 8 && c >= 0 && c < 8) << r << "," << c;
}

TEST(InitPos, WritesTheStartingPositionOverAnyRecord) {
    const std::int8_t start[64] = {
        -4, -2, -3, -5, -6, -3, -2, -4,  // rank 8
        -1, -1, -1, -1, -1, -1, -1, -1,  // rank 7
        0,  0,  0,  0,  0,  0,  0,  0,   //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        1,  1,  1,  1,  1,  1,  1,  1,   // rank 2
        4,  2,  3,  5,  6,  3,  2,  4,   // rank 1
    };
    // Records that held other things: zeroes, a middlegame with Black to
    // move and no rights, and every cell filled with a queen.
    Pos zero{};
    Pos other = fenPos("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b - - 0 1");
    Pos full{};
    std::memset(full.board, QUEEN, sizeof full.board);
    full.side = 7;
    full.castle = 0xF0;
    for (Pos p : {zero, other, full}) {
        initPos(p);
        EXPECT_EQ(std::memcmp(p.board, start, 64), 0) << writeFen(p);
        EXPECT_EQ(p.side, WHITE);
        EXPECT_EQ(p.castle, 15);
        EXPECT_EQ(p, fenPos("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    }
}

TEST(KingScan, FindsTheFirstKingOfTheSideOrNone) {
    struct Case {
        const char* fen;
        int white, black;  // findKing results
        bool whiteInCheck, blackInCheck;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", SQ_E1, SQ_E8, false, false},
        // No White king: not found, and a side without a king is in check.
        {"4k3/8/8/8/8/8/4P3/1N6 w -", -1, SQ_E8, true, false},
        // Two White kings: the first in index order (b5 = 25 before g2 = 54).
        // Only that one is tested, so the attacked g2 king does not count.
        {"4k3/8/8/1K6/8/8/6K1/6r1 w -", 25, SQ_E8, false, false},
        {"4k3/8/8/1K6/8/8/6K1/1r6 b -", 25, SQ_E8, true, false},
        // A king on a line of its own side's rook is not in check.
        {"4k3/8/8/8/8/8/8/4K2R w -", SQ_E1, SQ_E8, false, false},
        {"4k2R/8/8/8/8/8/8/4K3 b -", SQ_E1, SQ_E8, false, true},
        // Adjacent kings attack each other.
        {"8/8/8/8/8/8/8/Kk6 w -", 56, 57, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        const Pos p = fenPos(c.fen);
        EXPECT_EQ(findKing(p, WHITE), c.white);
        EXPECT_EQ(findKing(p, BLACK), c.black);
        EXPECT_EQ(inCheck(p, WHITE), c.whiteInCheck);
        EXPECT_EQ(inCheck(p, BLACK), c.blackInCheck);
    }
}

// A list of n distinct moves: entry i is recognisable by its fields.
MoveList numbered(int n, int salt = 0) {
    MoveList l;
    for (int i = 0; i < n; ++i) l.push_back({i % 64, (i / 64 + salt) % 64, i});
    return l;
}

void expectNumbered(const MoveList& l, int n, int salt = 0) {
    ASSERT_EQ(l.size(), n);
    EXPECT_EQ(l.empty(), n == 0);
    int i = 0;
    for (const Move& m : l) {
        ASSERT_EQ(m, (Move{i % 64, (i / 64 + salt) % 64, i})) << "entry " << i;
        ++i;
    }
    EXPECT_EQ(i, n);
}

TEST(MoveListTest, KeepsOrderWhileGrowingPastItsInlineRoom) {
    for (int n : {0, 1, MoveList::INLINE_MOVES - 1, MoveList::INLINE_MOVES, MoveList::INLINE_MOVES + 1,
                  2 * MoveList::INLINE_MOVES + 1, 5000}) {
        SCOPED_TRACE(n);
        const MoveList l = numbered(n);
        expectNumbered(l, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(l[i].promo, i);
    }
}

// Entries written in blocks through room and grown, as the move generator
// appends a piece's moves: the same list as one push_back at a time, across
// the move from the inline storage to the heap; a block of room that is
// only partly used, or not at all, adds nothing else.
TEST(MoveListTest, BlocksWrittenThroughRoomKeepOrder) {
    for (int block : {1, 3, 27, 100}) {
        for (int n : {0, 5, MoveList::INLINE_MOVES - 2, MoveList::INLINE_MOVES, 3 * MoveList::INLINE_MOVES + 7}) {
            SCOPED_TRACE(std::to_string(block) + " a block, " + std::to_string(n));
            MoveList l;
            int i = 0;
            while (i < n) {
                Move* at = l.room(block);
                const int used = std::min(block, n - i) / (i % 3 == 0 ? 1 : 2);
                for (int j = 0; j < used; ++j, ++i) at[j] = {i % 64, (i / 64) % 64, i};
                l.grown(used);
                l.grown(0);
                if (used == 0) {
                    l.push_back({i % 64, (i / 64) % 64, i});
                    ++i;
                }
            }
            expectNumbered(l, n);
        }
    }
}

TEST(MoveListTest, CopiesAndHandOversKeepOrder) {
    const int small = 10, big = MoveList::INLINE_MOVES + 100;
    for (int n : {small, big}) {
        SCOPED_TRACE(n);
        const MoveList src = numbered(n);
        MoveList copy(src);
        expectNumbered(copy, n);
        copy.push_back({1, 2, 0});  // the copy owns its storage
        expectNumbered(src, n);

        MoveList moved(std::move(copy));
        ASSERT_EQ(moved.size(), n + 1);
        EXPECT_EQ(moved[n], (Move{1, 2, 0}));
        EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty and usable
        copy.push_back({3, 4, 0});
        EXPECT_EQ(copy.size(), 1);

        // Assignments in every direction between inline and heap storage.
        for (int m : {small, big, 3 * MoveList::INLINE_MOVES}) {
            MoveList target = numbered(m, 1);
            target = src;
            expectNumbered(target, n);
            MoveList other = numbered(m, 1);
            other = MoveList(src);
            expectNumbered(other, n);
            MoveList back = numbered(n);
            back = numbered(m, 1);  // a big target takes a small list and the reverse
            expectNumbered(back, m, 1);
            for (int k = 0; k < 300; ++k) back.push_back({k % 64, 0, k});
            EXPECT_EQ(back.size(), m + 300);
            EXPECT_EQ(back[m + 299], (Move{299 % 64, 0, 299}));
        }
        MoveList self = numbered(n);
        MoveList& alias = self;
        self = alias;
        expectNumbered(self, n);
        self = std::move(alias);
        expectNumbered(self, n);
    }
}

TEST(MoveListTest, FindReturnsTheFirstMatchOrNull) {
    MoveList l;
    for (int i = 0; i < 400; ++i) l.push_back({i % 64, 1, i});
    l.push_back({5, 9, 0});
    l.push_back({5, 9, QUEEN});
    const Move* m = l.find(5, 9);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, &l[400]);
    EXPECT_EQ(l.find(63, 1), &l[63]);
    EXPECT_EQ(l.find(9, 5), nullptr);
    EXPECT_EQ(MoveList().find(0, 0), nullptr);
    l.clear();
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.find(5, 9), nullptr);
}

}  // namespace
