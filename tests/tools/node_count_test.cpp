// node_count_test.cpp: the counting passes behind the UCI engine's info
// lines and the bot benchmark. The bot's pass must score every candidate as
// the bot does; and the counts over the benchmark positions are the
// signature of the searched trees: a change to how a pass walks its tree
// (its order, its windows, its leaves) changes them.
#include <gtest/gtest.h>

#include <cstdint>

#include "bench/positions.h"
#include "tools/node_count.h"

namespace {

TEST(NodeCount, TheBotsPassScoresAsTheBotSearches) {
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i)
        for (int level = 0; level <= 2; ++level) EXPECT_TRUE(checkNodeCount(benchPos(i), level)) << i << " " << level;
}

TEST(NodeCount, CountsOverTheBenchmarkPositions) {
    // Sums over the benchmark positions, per level: the bot's pass, then the
    // literal one.
    const std::int64_t EXPECTED[3][2] = {{887, 887}, {2946, 32883}, {56238, 556551}};
    for (int level = 0; level <= 2; ++level)
        for (int bot = 1; bot >= 0; --bot) {
            std::int64_t sum = 0;
            for (int i = 0; i < BENCH_POSITION_COUNT; ++i) sum += searchedReplyNodes(benchPos(i), level, bot == 1);
            EXPECT_EQ(sum, EXPECTED[level][1 - bot]) << "level " << level << (bot ? " bot" : " literal");
        }
}

}  // namespace
