// standard_test.cpp: standard chess around the rules core. The published
// perft counts of standard chess (en passant, under-promotion, castling
// through and out of check) come out of standardMoves and playStandard; the
// FEN reader refuses what no game of chess can reach; mirroring turns a
// position and its evaluation around.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/positions.h"
#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "engine/standard.h"

namespace {

StdPos stdFen(const std::string& fen) {
    StdPos s{};
    std::string error;
    EXPECT_TRUE(readStdFen(fen, s, error)) << fen << ": " << error;
    return s;
}

std::uint64_t standardPerft(const StdPos& s, int depth) {
    if (depth == 0) return 1;
    const MoveList moves = standardMoves(s);
    if (depth == 1) return static_cast<std::uint64_t>(moves.size());
    std::uint64_t n = 0;
    for (const Move& m : moves) n += standardPerft(playStandard(s, m), depth - 1);
    return n;
}

struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t leaves;  // the published count of standard chess
};

// The usual perft suite: the start, "Kiwipete", and positions 3 to 5, which
// hold en-passant captures that expose the king, under-promotions with
// capture, and castling rights without their rook.
const PerftCase PERFTS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
};

TEST(Standard, PerftCountsOfStandardChess) {
    for (const PerftCase& c : PERFTS) EXPECT_EQ(standardPerft(stdFen(c.fen), c.depth), c.leaves) << c.fen;
}

TEST(Standard, CoreMovesFirstThenUnderPromotionsThenEnPassant) {
    // White: b7 promotes by push and by capture (the pawn's own order: push,
    // then the capture toward file a); e5 takes d6 en passant, last.
    const StdPos s = stdFen("r3k3/1P6/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(movesText(standardMoves(s)),
              "b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n e5e6 e1d2 e1e2 e1f2 e1d1 e1f1 e5d6");
    const StdPos after = playStandard(s, Move{parseSquare("e5"), parseSquare("d6"), 0});
    EXPECT_EQ(writeFen(after.pos), "r3k3/1P6/3P4/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(after.ep, -1);
    const StdPos knight = playStandard(s, Move{parseSquare("b7"), parseSquare("a8"), KNIGHT});
    EXPECT_EQ(knight.pos.board[parseSquare("a8")], KNIGHT);
}

TEST(Standard, TwoSquarePushSetsTheEnPassantSquare) {
    StdPos s = playStandard(startStd(), Move{parseSquare("e2"), parseSquare("e4"), 0});
    EXPECT_EQ(s.ep, parseSquare("e3"));
    s = playStandard(s, Move{parseSquare("g8"), parseSquare("f6"), 0});
    EXPECT_EQ(s.ep, -1);
}

TEST(Standard, FenOfNoGameIsRefused) {
    struct Bad {
        const char* fen;
        const char* message;
    };
    const Bad BAD[] = {
        {"8/8/8/8/8/8/8/4k3 w - - 0 1", "0 White kings"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "2 White kings"},
        {"4K3/8/8/8/8/8/8/8 b - - 0 1", "0 Black kings"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn on a8"},
        {"4k3/8/8/8/8/8/8/p3K3 b - - 0 1", "pawn on a1"},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "Black, the side not to move, in check"},
        {"4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1", "en-passant square e3"},    // White to move: a target on rank 6 only
        {"4k3/8/8/8/4P3/8/8/4K3 b - e6 0 1", "en-passant square e6"},    // no pawn beyond it
        {"4k3/8/8/8/4P3/4N3/8/4K3 b - e3 0 1", "en-passant square e3"},  // the square passed over is taken
        {"4k3/8/8/8/4P3/8/4N3/4K3 b - e3 0 1", "en-passant square e3"},  // the pawn's square of origin is taken
        {"4k3/8/8/8/4p3/8/8/4K3 b - e3 0 1", "en-passant square e3"},    // a pawn of the mover's own
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "neither w nor b"},            // readFen's own checks stand
    };
    for (const Bad& b : BAD) {
        StdPos s = startStd();
        std::string error;
        EXPECT_FALSE(readStdFen(b.fen, s, error)) << b.fen;
        EXPECT_NE(error.find(b.message), std::string::npos) << b.fen << ": " << error;
        EXPECT_EQ(s.pos, startStd().pos) << "a refused FEN changed the position";
    }
    EXPECT_EQ(stdFen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1").ep, parseSquare("e3"));
}

TEST(Standard, MirroringTurnsTheBoardAndTheScore) {
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        Pos p = benchPos(i);
        p.castle = static_cast<std::uint8_t>(i % 16);
        const Pos m = mirrored(p);
        EXPECT_EQ(evaluate(m), -evaluate(p)) << i;
        EXPECT_EQ(mirrored(m), p) << i;
        EXPECT_EQ(m.side, -p.side);
        // The moves of the mirror are the mirrors of the moves, in some order.
        const MoveList moves = genLegal(p), back = genLegal(m);
        ASSERT_EQ(moves.size(), back.size()) << i;
        for (const Move& mv : moves) EXPECT_NE(back.find(mirroredMove(mv).from, mirroredMove(mv).to), nullptr);
    }
    const Pos castling = fenPos("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
    EXPECT_EQ(writeFen(mirrored(castling)), "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1");
}

}  // namespace
