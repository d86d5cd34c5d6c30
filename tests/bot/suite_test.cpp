// suite_test.cpp: the benchmark suite is a list of sound positions with
// Black to move, mostly busy.
#include <gtest/gtest.h>

#include "core/rules.h"
#include "tests/bot/bot_test_positions.h"

namespace {

int countCode(const Pos& p, int code) {
    int n = 0;
    for (int sq = 0; sq < 64; ++sq) n += p.board[sq] == code;
    return n;
}

TEST(BenchPositions, SoundBusyAndBlackToMove) {
    int busy = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        const char* f = BENCH_POSITIONS[i];
        const Pos p = benchPos(i);
        EXPECT_EQ(p.side, BLACK) << f;
        EXPECT_EQ(countCode(p, KING), 1) << f;
        EXPECT_EQ(countCode(p, -KING), 1) << f;
        EXPECT_FALSE(inCheck(p, WHITE)) << f;  // the side that just moved is not in check
        for (int col = 0; col < 8; ++col) {
            EXPECT_NE(std::abs(p.board[squareAt(0, col)]), PAWN) << f;
            EXPECT_NE(std::abs(p.board[squareAt(7, col)]), PAWN) << f;
        }
        // A right still held means that king and rook stand at home.
        const bool wk = p.board[SQ_E1] == KING, bk = p.board[SQ_E8] == -KING;
        EXPECT_TRUE(!(p.castle & CASTLE_WK) || (wk && p.board[SQ_H1] == ROOK)) << f;
        EXPECT_TRUE(!(p.castle & CASTLE_WQ) || (wk && p.board[SQ_A1] == ROOK)) << f;
        EXPECT_TRUE(!(p.castle & CASTLE_BK) || (bk && p.board[SQ_H8] == -ROOK)) << f;
        EXPECT_TRUE(!(p.castle & CASTLE_BQ) || (bk && p.board[SQ_A8] == -ROOK)) << f;
        const int moves = genLegal(p).size();
        EXPECT_GE(moves, 20) << f;
        if (moves >= 30) ++busy;
    }
    EXPECT_GE(BENCH_POSITION_COUNT, 20);
    EXPECT_GE(busy * 4, BENCH_POSITION_COUNT * 3);  // three quarters have 30 moves or more
}

}  // namespace
