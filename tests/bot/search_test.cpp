// search_test.cpp: the scores of alphabeta that can be worked out by hand:
// mates, stalemates, leaves, the window's cut-off and fail-soft results, and
// the preference for the quicker mate.
#include <gtest/gtest.h>

#include "bot/bot.h"
#include "tests/bot/bot_test_positions.h"

namespace {

struct EndCase {
    const char* fen;
    int scoreAtDepth0;  // the score grows by one per depth toward the mated side's opponent
    int perDepth;       // -1 White mated, +1 Black mated, 0 stalemate
};

TEST(Alphabeta, MateAndStalemateAtEveryDepth) {
    const EndCase cases[] = {
        {"R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", 50000, 1},    // Black mated
        {"6k1/8/8/8/8/8/6PP/r6K w - - 0 1", -50000, -1},  // White mated
        {"8/8/8/8/8/5k2/6q1/7K w - - 0 1", -50000, -1},   // White mated by a guarded queen
        {"k7/8/1Q6/8/8/8/8/2K5 b - - 0 1", 0, 0},         // Black stalemated, a queen down
        {"2k5/8/8/8/8/1q6/8/K7 w - - 0 1", 0, 0},         // White stalemated
        {"7k/5Q2/6K1/8/8/8/8/RRRRRRR1 b - - 0 1", 0, 0},  // stalemate whatever the material
        {"4k3/8/8/8/8/8/4P3/1N6 w - - 0 1", -50000, -1},  // no White king counts as check
        {"8/8/8/8/8/8/8/4K3 b - - 0 1", 50000, 1},        // no Black king (nor any piece)
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 0 1", -50000, -1},
    };
    for (const EndCase& c : cases) {
        const Pos p = fen(c.fen);
        ASSERT_TRUE(genLegal(p).empty()) << c.fen;
        for (int depth = 0; depth <= 3; ++depth) {
            EXPECT_EQ(alphabeta(p, depth, -INF, INF), c.scoreAtDepth0 + c.perDepth * depth)
                << c.fen << " depth " << depth;
            // No move means no window to respect: the same score inside any window.
            EXPECT_EQ(alphabeta(p, depth, 10, -10), c.scoreAtDepth0 + c.perDepth * depth) << c.fen;
        }
    }
}

TEST(Alphabeta, DepthZeroIsTheEvaluationWhenAMoveExists) {
    std::vector<Pos> positions;
    for (const char* f : BENCH_POSITIONS) positions.push_back(fen(f));
    for (const char* f : TACTICAL_FENS) positions.push_back(fen(f));
    for (const Pos& p : positions) {
        if (genLegal(p).empty()) continue;
        EXPECT_EQ(alphabeta(p, 0, -INF, INF), evaluate(p));
        EXPECT_EQ(alphabeta(p, 0, 5, -5), evaluate(p));  // the window plays no part at a leaf
    }
}

// leafScore is the depth-0 score worked out from its definition.
int leafScore(const Pos& p) {
    if (!genLegal(p).empty()) return evaluate(p);
    if (!inCheck(p, p.side)) return 0;
    return p.side == WHITE ? -MATE : MATE;
}

TEST(Alphabeta, DepthOneIsTheBestChildLeaf) {
    // Children that are mates, stalemates and plain leaves side by side.
    const char* fens[] = {
        "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",
        "k7/8/1Q6/8/8/8/8/7K w - - 0 1",
        "kr6/8/6n1/8/7Q/8/5PPP/6K1 b - - 0 1",
        "8/1P4k1/8/8/8/8/6p1/K7 b - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    };
    for (const char* f : fens) {
        const Pos p = fen(f);
        int best = p.side == WHITE ? -INF : INF;
        for (const Move& m : genLegal(p)) {
            const int s = leafScore(applyMove(p, m));
            best = p.side == WHITE ? std::max(best, s) : std::min(best, s);
        }
        EXPECT_EQ(alphabeta(p, 1, -INF, INF), best) << f;
    }
}

TEST(Alphabeta, ClosedWindowScoresOnlyTheFirstMove) {
    struct Window {
        int alpha, beta;
    };
    const Window windows[] = {{0, 0}, {100, -100}, {INF, -INF}, {-50000, -50000}};
    for (const char* f : TACTICAL_FENS) {
        const Pos p = fen(f);
        const MoveList moves = genLegal(p);
        if (moves.empty()) continue;
        const Pos first = applyMove(p, moves[0]);
        for (int depth = 1; depth <= 3; ++depth)
            for (const Window& w : windows)
                EXPECT_EQ(alphabeta(p, depth, w.alpha, w.beta), alphabeta(first, depth - 1, w.alpha, w.beta))
                    << f << " depth " << depth << " window " << w.alpha << " " << w.beta;
    }
}

// White to move at depth 1 with children a8a1 .. in list order: the first
// child's leaf score ends the loop as soon as it reaches beta, and is
// returned as it is, beyond beta; a window above every child returns the
// best child, below alpha.
TEST(Alphabeta, FailSoftBeyondTheWindow) {
    const Pos p = fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const MoveList moves = genLegal(p);
    const int firstChild = evaluate(applyMove(p, moves[0]));
    const int best = alphabeta(p, 1, -INF, INF);
    ASSERT_LT(firstChild, best);  // so that a cut after the first move is visible

    // Fail high: beta below the first child; the result is that child, not beta.
    EXPECT_EQ(alphabeta(p, 1, -INF, firstChild - 40), firstChild);
    // The cut-off takes the move that caused it: beta equal to the first child cuts too.
    EXPECT_EQ(alphabeta(p, 1, -INF, firstChild), firstChild);
    // Fail low: every child below alpha; the result is the best child, not alpha.
    EXPECT_EQ(alphabeta(p, 1, best + 100, best + 200), best);
    // A window that holds the score returns it exactly.
    EXPECT_EQ(alphabeta(p, 1, best - 1, best + 1), best);

    // The same for the minimising side, with Black to move.
    const Pos b = fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1");
    const MoveList bm = genLegal(b);
    const int bFirst = evaluate(applyMove(b, bm[0]));
    const int bBest = alphabeta(b, 1, -INF, INF);
    ASSERT_GT(bFirst, bBest);
    EXPECT_EQ(alphabeta(b, 1, bFirst + 40, INF), bFirst);
    EXPECT_EQ(alphabeta(b, 1, bFirst, INF), bFirst);
    EXPECT_EQ(alphabeta(b, 1, bBest - 200, bBest - 100), bBest);
}

TEST(Alphabeta, QuickerMateScoresMore) {
    // Black mates in one: the mated White node is reached with depth - 1 left.
    const Pos mateInOne = fen("kr6/8/6n1/8/7Q/8/5PPP/6K1 b - - 0 1");
    EXPECT_EQ(alphabeta(mateInOne, 1, -INF, INF), -50000);
    EXPECT_EQ(alphabeta(mateInOne, 2, -INF, INF), -50001);
    EXPECT_EQ(alphabeta(mateInOne, 3, -INF, INF), -50002);

    // Black mates in two (b6b2, Kg1, a7a1): seen only at depth 3, and then
    // with the mated node at depth 0, so it scores above the mate in one.
    const Pos mateInTwo = fen("k7/r7/1r6/8/8/8/8/7K b - - 0 1");
    EXPECT_GT(alphabeta(mateInTwo, 2, -INF, INF), -MATE + 1000);
    EXPECT_EQ(alphabeta(mateInTwo, 3, -INF, INF), -50000);

    // White mates in one, the mirror: +50000 + depth - 1.
    const Pos whiteMates = fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    EXPECT_EQ(alphabeta(whiteMates, 1, -INF, INF), 50000);
    EXPECT_EQ(alphabeta(whiteMates, 3, -INF, INF), 50002);
}

}  // namespace
