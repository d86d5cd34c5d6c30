// eval_test.cpp: the static evaluation's figures, its literal reading on
// every single piece on every square, and its symmetry.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/bot.h"
#include "tests/bot/bot_test_positions.h"

namespace {

struct EvalCase {
    const char* fen;
    int score;
};

TEST(Evaluate, Figures) {
    const EvalCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 32},  // e2-e4
        {"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 1", 8},   // g1-f3
        {"8/8/8/8/4P3/8/8/8 w - - 0 1", 132},
        {"8/8/8/4p3/8/8/8/8 w - - 0 1", -132},
        {"8/8/8/8/8/5N2/8/8 w - - 0 1", 328},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", 20000},
        {"8/8/8/8/4K3/8/8/8 w - - 0 1", 20020},
        // A lone White pawn on file a, rows 6 up to 1; a lone Black pawn, rows 1 down to 6.
        {"8/8/8/8/8/8/P7/8 w - - 0 1", 100},
        {"8/8/8/8/8/P7/8/8 w - - 0 1", 106},
        {"8/8/8/8/P7/8/8/8 w - - 0 1", 112},
        {"8/8/8/P7/8/8/8/8 w - - 0 1", 118},
        {"8/8/P7/8/8/8/8/8 w - - 0 1", 124},
        {"8/P7/8/8/8/8/8/8 w - - 0 1", 130},
        {"8/p7/8/8/8/8/8/8 w - - 0 1", -100},
        {"8/8/p7/8/8/8/8/8 w - - 0 1", -106},
        {"8/8/8/p7/8/8/8/8 w - - 0 1", -112},
        {"8/8/8/8/p7/8/8/8 w - - 0 1", -118},
        {"8/8/8/8/8/p7/8/8 w - - 0 1", -124},
        {"8/8/8/8/8/8/p7/8 w - - 0 1", -130},
        // A centre square earns 20, not 20 + 8; the bonus counts for every type.
        {"8/8/8/3Q4/8/8/8/8 w - - 0 1", 920},
        {"8/8/8/8/8/2b5/8/8 w - - 0 1", -338},
        {"8/8/8/8/3k4/8/8/8 w - - 0 1", -20020},
        {"8/8/8/8/8/8/8/R6r w - - 0 1", 0},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(evaluate(fen(c.fen)), c.score) << c.fen;
}

// The evaluation read literally: the bonus squares listed by index, material
// from the table of values, pawn advance counted from each side's start row.
int literalPieceValue(int code, int sq) {
    static const int centre[] = {27, 28, 35, 36};
    static const int outer[] = {18, 19, 20, 21, 26, 29, 34, 37, 42, 43, 44, 45};
    static const int values[] = {0, 100, 320, 330, 500, 900, 20000};
    const int type = code < 0 ? -code : code;
    int v = values[type];
    if (std::find(std::begin(centre), std::end(centre), sq) != std::end(centre)) {
        v += 20;
    } else if (std::find(std::begin(outer), std::end(outer), sq) != std::end(outer)) {
        v += 8;
    }
    const int row = sq / 8;
    if (code == PAWN) v += 6 * (6 - row);
    if (code == -PAWN) v += 6 * (row - 1);
    return code > 0 ? v : -v;
}

TEST(Evaluate, EveryPieceOnEverySquare) {
    for (int code = -KING; code <= KING; ++code) {
        if (code == EMPTY) continue;
        for (int sq = 0; sq < 64; ++sq) {
            Pos p{};
            p.board[sq] = static_cast<std::int8_t>(code);
            EXPECT_EQ(evaluate(p), literalPieceValue(code, sq)) << "code " << code << " square " << sq;
        }
    }
}

TEST(Evaluate, SumsOverFullBoards) {
    Pos start;
    initPos(start);
    std::vector<Pos> boards = randomPlayPositions(start, 200, 0, 120, 7);
    for (const char* f : BENCH_POSITIONS) boards.push_back(fen(f));
    for (const Pos& p : boards) {
        int sum = 0;
        for (int sq = 0; sq < 64; ++sq)
            if (p.board[sq] != EMPTY) sum += literalPieceValue(p.board[sq], sq);
        ASSERT_EQ(evaluate(p), sum);
    }
}

// Mirroring top to bottom and swapping the colours negates the score; the
// side to move and the castling rights change nothing.
TEST(Evaluate, SymmetricAndBlindToSideAndCastling) {
    Pos start;
    initPos(start);
    for (const Pos& p : randomPlayPositions(start, 200, 0, 120, 11)) {
        Pos mirror{};
        for (int sq = 0; sq < 64; ++sq)
            mirror.board[squareAt(7 - rowOf(sq), colOf(sq))] = static_cast<std::int8_t>(-p.board[sq]);
        mirror.side = -p.side;
        EXPECT_EQ(evaluate(mirror), -evaluate(p));

        Pos other = p;
        other.side = -p.side;
        other.castle = static_cast<std::uint8_t>(p.castle ^ 15);
        EXPECT_EQ(evaluate(other), evaluate(p));
    }
}

}  // namespace
