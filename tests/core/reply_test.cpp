// reply_test.cpp: ReplyTest, the quick proof that the other side has a legal
// move after a move. Its answer must never be wrong: whenever it says yes,
// the child's king of the other side stands out of check and one of the
// moves that it holds is in the child's legal list (which is what its proof
// claims, and more than "the child has some legal move", which a wrong
// proof would almost always still meet). It must also say yes often, or the
// search gains nothing from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/reply.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "tests/property/random_board.h"
#include "tests/support/rng.h"

namespace {

struct Tally {
    long moves = 0, proved = 0, castlesProved = 0;
};

// checkEveryMove asks the test about every legal move of p and checks each
// yes against the child.
void checkEveryMove(const Pos& p, bool byLegalMove, Tally& tally, const std::string& ctx) {
    const ReplyTest test(p, byLegalMove);
    for (const Move& m : genLegal(p)) {
        ++tally.moves;
        if (!test.hasReply(p, m)) continue;
        ++tally.proved;
        tally.castlesProved += isKingTwoStep(p.board[m.from], m);
        const Pos child = applyMove(p, m);
        const std::string mctx = ctx + " after " + moveText(m);
        ASSERT_GE(test.king, 0) << mctx;
        ASSERT_EQ(child.board[test.king], KING * child.side) << mctx;
        ASSERT_FALSE(isAttacked(child, test.king, p.side)) << mctx << ": the other king is in check";
        const MoveList replies = genLegal(child);
        bool held = false;
        for (int i = 0; i < test.count && !held; ++i)
            for (const Move& r : replies) held = held || (r.from == test.movers[i].from && r.to == test.movers[i].to);
        ASSERT_TRUE(held) << mctx << ": none of the held moves is legal";
    }
}

const char* const STARTS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
    // Pins and lines through the kings: bishops and rooks behind pieces
    // that the mover may move away.
    "4k3/8/4r3/8/2b5/3P4/4P3/R3K2R w KQ - 0 1",
    "r3k2r/8/8/1B6/8/8/4R3/4K3 b kq - 0 1",
};

}  // namespace

// Random games from the starts; every position after the first was made by
// a legal move, so its mover's king is out of check (byLegalMove), and the
// first is asked without that knowledge.
TEST(ReplyTest, EveryYesIsProvedInRandomGames) {
    Rng rng{7};
    Tally tally;
    for (const char* f : STARTS) {
        for (int game = 0; game < 12; ++game) {
            Pos p = fenPos(f);
            for (int ply = 0; ply < 160; ++ply) {
                const std::string ctx = std::string(f) + " game " + std::to_string(game) + " ply " +
                                        std::to_string(ply) + ": " + writeFen(p);
                checkEveryMove(p, ply > 0, tally, ctx);
                if (HasFatalFailure()) return;
                const MoveList moves = genLegal(p);
                if (moves.empty()) break;
                p = applyMove(p, moves[rng.below(moves.size())]);
            }
        }
    }
    // The proof must carry most leaves, castling ones included.
    EXPECT_GT(tally.moves, 100000);
    EXPECT_GT(tally.proved * 10, tally.moves * 6) << tally.proved << " of " << tally.moves;
    EXPECT_GT(tally.castlesProved, 0);
}

// Hostile boards: any pieces anywhere, kings missing or doubled, the
// other side perhaps in check before the move.
TEST(ReplyTest, EveryYesIsProvedOnRandomBoards) {
    Tally tally;
    for (int i = 0; i < 4000; ++i) {
        const Pos p = randomBoard(3, i);
        checkEveryMove(p, false, tally, "random board #" + std::to_string(i) + ": " + writeFen(p));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.proved, 1000) << tally.proved << " of " << tally.moves;
}

// Where the other side has no king, several kings, or stands in check, no
// yes may come: the proof needs its only king out of check.
TEST(ReplyTest, NoShortcutWithoutOneKingOutOfCheck) {
    const char* const cases[] = {
        "8/8/8/8/8/8/4P3/4K3 w - - 0 1",             // Black has no king
        "k6k/pppppppp/8/8/8/8/4P3/4K3 w - - 0 1",    // Black has two
        "4k3/pppp1ppp/8/8/8/8/3P4/4R1K1 w - - 0 1",  // Black stands in check
    };
    for (const char* f : cases) {
        const Pos p = fenPos(f);
        const ReplyTest test(p, false);
        ASSERT_FALSE(genLegal(p).empty()) << f;
        for (const Move& m : genLegal(p)) EXPECT_FALSE(test.hasReply(p, m)) << f << " " << moveText(m);
    }
}
