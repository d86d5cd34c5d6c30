// compare_test.cpp: the search and the bot's choice against their literal
// readings (tests/support/reference_rules.h), which generate the full move
// list at every node, the leaves included. The real search only asks at a
// leaf whether a legal move exists; these tests show that it returns the
// same score for every position, depth and window, inside or outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "bot/bot.h"
#include "tests/bot/bot_test_positions.h"
#include "tests/support/reference_rules.h"

namespace {

// The positions searched: the benchmark suite, the tactical list, and
// positions of random play from the start, from the suite and from the
// tactical list (so that many leaves are mates, stalemates or kingless).
std::vector<Pos> comparisonPositions(int randomCount) {
    std::vector<Pos> out;
    for (const char* f : BENCH_POSITIONS) out.push_back(fen(f));
    for (const char* f : TACTICAL_FENS) out.push_back(fen(f));
    Pos start;
    initPos(start);
    for (const Pos& p : randomPlayPositions(start, randomCount, 1, 60, 1)) out.push_back(p);
    for (const char* f : TACTICAL_FENS)
        for (const Pos& p : randomPlayPositions(fen(f), 3, 1, 12, 2)) out.push_back(p);
    return out;
}

struct Window {
    int alpha, beta;
};

// The windows tried around a position's true score v: the full one, narrow
// ones on either side of v, closed and inverted ones, windows wholly above
// or below v (the fail-soft results), and the mate bounds.
std::vector<Window> windowsAround(int v) {
    return {{-INF, INF},     {v - 1, v + 1},   {v, v},          {v - 1, v},         {v, v + 1},      {v + 1, v + 60},
            {v - 60, v - 1}, {v + 30, v - 30}, {INF, -INF},     {-INF, v},          {v, INF},        {-INF, -INF},
            {INF, INF},      {-50000, 50000},  {v - 7, v + 13}, {-MATE - 3, -MATE}, {MATE, MATE + 3}};
}

// compareAt checks every window at one depth and counts the results that
// lie outside their window, so that the fail-soft cases are known to occur.
void compareAt(int depth, const std::vector<Pos>& positions, int* outside) {
    for (const Pos& p : positions) {
        const int v = referenceAlphabeta(p, depth, -INF, INF);
        for (const Window& w : windowsAround(v)) {
            const int got = alphabeta(p, depth, w.alpha, w.beta);
            ASSERT_EQ(got, referenceAlphabeta(p, depth, w.alpha, w.beta))
                << "depth " << depth << " window " << w.alpha << " " << w.beta << " side " << p.side;
            if (w.alpha < w.beta && (got <= w.alpha || got >= w.beta)) ++*outside;
        }
    }
}

TEST(AlphabetaMatchesReference, DepthsZeroToTwo) {
    const std::vector<Pos> positions = comparisonPositions(60);
    int outside = 0;
    for (int depth = 0; depth <= 2; ++depth) compareAt(depth, positions, &outside);
    EXPECT_GT(outside, 0);
}

TEST(AlphabetaMatchesReference, DepthThree) {
    // The tactical list and its random continuations, up to 32 legal moves
    // (busier positions are searched to depth 2 below every candidate of the
    // level-2 choice).
    std::vector<Pos> positions;
    for (const char* f : TACTICAL_FENS) {
        positions.push_back(fen(f));
        for (const Pos& p : randomPlayPositions(fen(f), 2, 1, 8, 3)) positions.push_back(p);
    }
    positions.erase(
        std::remove_if(positions.begin(), positions.end(), [](const Pos& p) { return genLegal(p).size() > 32; }),
        positions.end());
    int outside = 0;
    compareAt(3, positions, &outside);
    EXPECT_GT(outside, 0);
}

TEST(ChooseBotMoveMatchesReference, SearchingLevels) {
    const int noDraws[2] = {0, 0};
    std::vector<Pos> positions;
    for (int i = 0; i < BENCH_POSITION_COUNT; i += 4) positions.push_back(fen(BENCH_POSITIONS[i]));
    for (const char* f : TACTICAL_FENS) positions.push_back(fen(f));
    Pos start;
    initPos(start);
    for (const Pos& p : randomPlayPositions(start, 30, 1, 60, 4)) positions.push_back(p);
    for (const char* f : TACTICAL_FENS)
        for (const Pos& p : randomPlayPositions(fen(f), 3, 1, 12, 5)) positions.push_back(p);
    int differ = 0;
    for (const Pos& p : positions) {
        if (p.side != BLACK || genLegal(p).empty()) continue;
        const Move one = chooseBotMove(p, 1), two = chooseBotMove(p, 2);
        ASSERT_EQ(one, referenceChooseBotMove(p, 1, noDraws));
        ASSERT_EQ(two, referenceChooseBotMove(p, 2, noDraws));
        if (one != two) ++differ;
    }
    EXPECT_GT(differ, 0);  // the two levels are told apart by these positions
}

TEST(ChooseBotMoveMatchesReference, OtherLevelsSearchLikeLevelTwo) {
    const int noDraws[2] = {0, 0};
    for (const char* f : TACTICAL_FENS) {
        const Pos p = fen(f);
        if (p.side != BLACK || genLegal(p).empty()) continue;
        const Move expected = referenceChooseBotMove(p, 2, noDraws);
        for (int level : {3, -1, 100}) EXPECT_EQ(chooseBotMove(p, level), expected) << f << " level " << level;
    }
}

// Level 0 with a seeded rand(): the draws are worked out by reseeding and
// calling rand() here, then handed to the reference. The call takes exactly
// one draw when the first is 50 or more (mod 100), two when it is below 50:
// the next rand() after the call must be the next number of the sequence.
TEST(ChooseBotMoveMatchesReference, LevelZeroDraws) {
    int randomHalf = 0, searchingHalf = 0;
    const std::vector<Pos> positions = comparisonPositions(40);
    unsigned seed = 1;
    for (const Pos& p : positions) {
        if (p.side != BLACK || genLegal(p).empty()) continue;
        for (int k = 0; k < 4; ++k, ++seed) {
            std::srand(seed);
            const int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
            const int draws[2] = {r1, r2};
            std::srand(seed);
            const Move got = chooseBotMove(p, 0);
            const int next = std::rand();
            ASSERT_EQ(got, referenceChooseBotMove(p, 0, draws)) << "seed " << seed;
            if (r1 % 100 < 50) {
                ASSERT_EQ(got, genLegal(p)[r2 % genLegal(p).size()]);
                ASSERT_EQ(next, r3) << "two draws expected, seed " << seed;
                ++randomHalf;
            } else {
                ASSERT_EQ(next, r2) << "one draw expected, seed " << seed;
                ++searchingHalf;
            }
        }
    }
    EXPECT_GT(randomHalf, 0);
    EXPECT_GT(searchingHalf, 0);
}

}  // namespace
