// notation_test.cpp: square names, long algebraic moves and FEN reading and
// writing. The FEN errors are tested through velkaris-cli (cli_test.cpp),
// which shows them as they are.
#include <gtest/gtest.h>

#include <functional>

#include "core/rules.h"
#include "engine/notation.h"

namespace {

TEST(SquareNames, RoundTripEverySquareAndRejectOthers) {
    for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(parseSquare(squareName(sq)), sq) << sq;
    EXPECT_EQ(squareName(0), "a8");
    EXPECT_EQ(squareName(63), "h1");
    for (const char* bad : {"", "e", "e44", "i1", "a9", "a0", "A1", "1a", "e4 "})
        EXPECT_EQ(parseSquare(bad), -1) << bad;
}

TEST(MoveText, WritesAndReadsLongAlgebraic) {
    struct Case {
        Move move;
        const char* text;
    };
    const Case cases[] = {
        {{52, 36, 0}, "e2e4"},      {{60, 62, 0}, "e1g1"},     {{4, 2, 0}, "e8c8"}, {{8, 0, QUEEN}, "a7a8q"},
        {{55, 63, QUEEN}, "h2h1q"}, {{8, 1, KNIGHT}, "a7b8n"},  // the text knows every piece, the rules only the queen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(moveText(c.move), c.text);
        Move m{};
        ASSERT_TRUE(parseMove(c.text, m));
        EXPECT_EQ(m, c.move);
    }
    for (const char* bad : {"", "e2", "e2e", "e2e9", "e2e4k", "e2e4p", "e2e4Q", "e2e4qq", "E2E4", "e2-e4"}) {
        Move m{1, 2, 3};
        EXPECT_FALSE(parseMove(bad, m)) << bad;
        EXPECT_EQ(m, (Move{1, 2, 3}));
    }
    MoveList l;
    EXPECT_EQ(movesText(l), "");
    l.push_back({52, 36, 0});
    EXPECT_EQ(movesText(l), "e2e4");
    l.push_back({8, 0, QUEEN});
    EXPECT_EQ(movesText(l), "e2e4 a7a8q");
}

TEST(ReadFen, AcceptsEveryFormAndAnyBoardContent) {
    struct Case {
        const char* fen;
        const char* written;  // writeFen of the result
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        // The en-passant field and the counters may be left out or say anything well formed.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 99", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - a1 0 123456789012345678901234567890", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // Blanks of any kind and number between fields.
        {"  4k3/8/8/8/8/8/8/4K3 \t w   Kq  ", "4k3/8/8/8/8/8/8/4K3 w Kq - 0 1"},
        // Castling letters in any order; each sets its own bit.
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Qk", "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1"},
        // No kings, nine queens, pawns on the back ranks, rights without rooks.
        {"8/8/8/8/8/8/8/8 w -", "8/8/8/8/8/8/8/8 w - - 0 1"},
        {"QQQQQQQQ/Q7/8/8/8/8/8/k6K w -", "QQQQQQQQ/Q7/8/8/8/8/8/k6K w - - 0 1"},
        {"P6p/8/8/8/8/8/8/p6P b KQkq", "P6p/8/8/8/8/8/8/p6P b KQkq - 0 1"},
        // Empty-square counts may be split.
        {"44/11111111/8/8/8/8/8/8 w -", "8/8/8/8/8/8/8/8 w - - 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Pos p{};
        std::string error;
        ASSERT_TRUE(readFen(c.fen, p, error)) << error;
        EXPECT_EQ(writeFen(p), c.written);
    }
    const Pos p = fenPos("r3k2r/8/8/8/8/8/8/R3K2R b Qk");
    EXPECT_EQ(p.side, BLACK);
    EXPECT_EQ(p.castle, CASTLE_WQ | CASTLE_BK);
    EXPECT_EQ(p.board[SQ_A8], -ROOK);
    EXPECT_EQ(p.board[SQ_E1], KING);
    Pos start;
    initPos(start);
    EXPECT_EQ(fenPos("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), start);
}

TEST(ReadFen, LeavesThePositionAloneOnBadInput) {
    Pos start;
    initPos(start);
    for (const char* bad :
         {"", "8/8/8/8/8/8/8/8", "8/8/8/8/8/8/8/8 w KK", "8/8/8/8/8/8/8/9 w -", "8/8/8/8/8/8/8 w -"}) {
        Pos p = start;
        std::string error;
        EXPECT_FALSE(readFen(bad, p, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(p, start);
    }
    EXPECT_THROW(fenPos("8/8 w -"), std::invalid_argument);
}

TEST(WriteFen, IsReadBackToTheSamePositionOnAMoveTree) {
    // Every position two plies from a busy one: castling rights lost on the
    // way, promotions, captures.
    const std::function<void(const Pos&, int)> walk = [&](const Pos& p, int depth) {
        EXPECT_EQ(fenPos(writeFen(p)), p) << writeFen(p);
        if (depth > 0)
            for (const Move& m : genLegal(p)) walk(applyMove(p, m), depth - 1);
    };
    walk(fenPos("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq"), 2);
    walk(fenPos("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq"), 2);
}

TEST(ShownText, KeepsMessagesOnOnePrintableLine) {
    EXPECT_EQ(shownText("e2e4"), "e2e4");
    EXPECT_EQ(shownText("a\nb\xff\\"), "a\\x0ab\\xff\\x5c");
    const std::string shown = shownText(std::string(500, 'x'));
    EXPECT_LT(shown.size(), 50u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

}  // namespace
