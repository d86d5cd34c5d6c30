// count_test.cpp: the positions that the bot's reply visits, as the UCI
// engine's info lines and the bot benchmark report them. The reply built to
// count is the game's reply, from the same draws; and the counts over the
// benchmark positions are the signature of the searched trees: a change to
// how the choice or the search walks its tree (the order, the windows, the
// leaves) changes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "bot/bot.h"
#include "core/rules.h"
#include "reference/rules.h"
#include "tests/bot/bot_test_positions.h"

namespace {

TEST(NodeCount, CountedChoiceIsTheGamesChoice) {
    int randomReplies = 0, searchedReplies = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        const Pos p = benchPos(i);
        for (int level = 0; level <= 2; ++level)
            for (unsigned seed = 1; seed <= 3; ++seed) {
                std::srand(seed);
                const BotChoice game = botChoice(p, level);
                const int nextAfterGame = std::rand();
                std::srand(seed);
                std::int64_t nodes = -1;
                const BotChoice counted = botChoiceCounted(p, level, nodes);
                ASSERT_EQ(std::rand(), nextAfterGame) << i << " level " << level;
                ASSERT_EQ(counted.move, game.move) << i << " level " << level;
                ASSERT_EQ(counted.random, game.random);
                ASSERT_EQ(counted.score, game.score);
                ASSERT_EQ(nodes, counted.random ? 0 : botSearchNodes(p, level)) << i << " level " << level;
                ++(counted.random ? randomReplies : searchedReplies);
            }
        // Level 0 searches the children alone, each a leaf.
        EXPECT_EQ(botSearchNodes(p, 0), genLegal(p).size());
    }
    EXPECT_GT(randomReplies, 0);
    EXPECT_GT(searchedReplies, randomReplies);

    std::int64_t nodes = -1;
    const Pos mated = fen("8/8/8/8/8/5K2/6Q1/7k b - - 0 1");
    botChoiceCounted(mated, 2, nodes);
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(botSearchNodes(mated, 2), 0);
}

// Sums over the benchmark positions, per level. The bot's were counted by a
// separate pass of its own, the bot's choice and its ordered search read
// literally with a counter (one per call), before the search counted for
// itself; the literal choice's (a full window for every candidate) are the
// reference's.
std::int64_t sumOverTheSuite(std::int64_t (*count)(const Pos&, int), int level) {
    std::int64_t sum = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) sum += count(benchPos(i), level);
    return sum;
}

TEST(NodeCount, BotCountsOverTheBenchmarkPositions) {
    const std::int64_t EXPECTED[3] = {887, 2946, 56238};
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(sumOverTheSuite(botSearchNodes, level), EXPECTED[level]) << level;
}

TEST(NodeCount, LiteralCountsOverTheBenchmarkPositions) {
    const std::int64_t EXPECTED[3] = {887, 32883, 556551};
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(sumOverTheSuite(referenceReplyNodes, level), EXPECTED[level]) << level;
}

}  // namespace
