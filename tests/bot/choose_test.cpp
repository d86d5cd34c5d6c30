// choose_test.cpp: the bot's reply in positions whose answer is known: the
// only move, a mate in one, a tie, a promotion, and the use of rand().
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "bot/bot.h"
#include "tests/bot/bot_test_positions.h"

namespace {

// seedWithFirstDraw returns a seed whose first rand() % 100 is below 50
// (random) or not (searching), worked out with this platform's rand().
unsigned seedWithFirstDraw(bool random) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if ((std::rand() % 100 < 50) == random) return seed;
    }
}

// chooseAt returns the reply at level, or at level 0 in the half chosen.
Move chooseAt(const Pos& p, int level, bool randomHalf = false) {
    if (level == 0) std::srand(seedWithFirstDraw(randomHalf));
    return chooseBotMove(p, level);
}

TEST(ChooseBotMove, TheOnlyMoveAtEveryLevel) {
    const Pos p = fen("k7/7p/1Q6/7P/8/8/8/7K b - - 0 1");
    ASSERT_EQ(genLegal(p).size(), 1);
    const Move only{15, 23, 0};  // h7h6
    for (int level = 0; level <= 2; ++level) EXPECT_EQ(chooseAt(p, level), only) << "level " << level;
    EXPECT_EQ(chooseAt(p, 0, true), only);  // the random index is always 0
}

TEST(ChooseBotMove, PlaysMateInOne) {
    // b8b1 mates; the knight could take the queen first, and rook and king
    // moves come before b8b1 in the list.
    const Pos p = fen("kr6/8/6n1/8/7Q/8/5PPP/6K1 b - - 0 1");
    const Move mate{SQ_B8, SQ_B1, 0};
    ASSERT_TRUE(genLegal(applyMove(p, mate)).empty());
    ASSERT_NE(genLegal(p)[0], mate);
    for (int level = 0; level <= 3; ++level) EXPECT_EQ(chooseAt(p, level), mate) << "level " << level;
}

TEST(ChooseBotMove, PrefersTheQuickerMate) {
    // g8g7, the first move in the list, mates in two (-50000 at level 2);
    // g8g1, later, mates at once (-50002): the bot takes the quicker one.
    const Pos p = fen("6r1/8/8/8/8/r1k5/8/1K6 b - - 0 1");
    const Move slow{SQ_G8, 14, 0}, quick{SQ_G8, SQ_G1, 0};
    ASSERT_EQ(genLegal(p)[0], slow);
    EXPECT_EQ(alphabeta(applyMove(p, slow), 2, -INF, INF), -50000);
    EXPECT_EQ(alphabeta(applyMove(p, quick), 2, -INF, INF), -50002);
    EXPECT_EQ(chooseAt(p, 2), quick);
}

TEST(ChooseBotMove, TiesGoToTheFirstGenerated) {
    // c7c5 and f7f5 score alike at every level (the same pawn gain, and the
    // White king's replies change nothing); c7c5 comes first in the list.
    const Pos p = fen("k7/2p2p2/8/8/8/8/8/7K b - - 0 1");
    const Move c7c5{10, 26, 0}, f7f5{13, 29, 0};
    for (int level = 0; level <= 2; ++level) {
        const int d = botDepth(level) - 1;
        ASSERT_EQ(alphabeta(applyMove(p, c7c5), d, -INF, INF), alphabeta(applyMove(p, f7f5), d, -INF, INF));
        EXPECT_EQ(chooseAt(p, level), c7c5) << "level " << level;
    }
}

TEST(ChooseBotMove, PromotionComesBackWithItsQueen) {
    const Pos p = fen("k7/8/8/8/8/8/1p6/7K b - - 0 1");
    const Move promote{49, SQ_B1, QUEEN};
    for (int level = 0; level <= 2; ++level) EXPECT_EQ(chooseAt(p, level), promote) << "level " << level;

    // Taking a rook while promoting: the reply is the list's entry, queen included.
    const Pos q = fen("k7/8/8/8/8/8/1p6/R6K b - - 0 1");
    EXPECT_EQ(chooseAt(q, 2), (Move{49, SQ_A1, QUEEN}));
}

TEST(ChooseBotMove, SearchingLevelsDrawNothing) {
    const Pos p = fen(BENCH_POSITIONS[0]);
    for (int level = 1; level <= 3; ++level) {
        std::srand(42);
        const int first = std::rand();
        std::srand(42);
        chooseBotMove(p, level);
        EXPECT_EQ(std::rand(), first) << "level " << level;
    }
}

// botChoice's score is the full-window score of the position after its
// move, for every searched reply; a random one is told apart.
TEST(ChooseBotMove, ChoiceCarriesTheScoreOfItsMove) {
    std::vector<Pos> positions;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) positions.push_back(benchPos(i));
    for (const char* f : TACTICAL_FENS) positions.push_back(fen(f));
    for (const Pos& p : positions) {
        if (p.side != BLACK || genLegal(p).empty()) continue;
        for (int level = 0; level <= 2; ++level) {
            if (level == 0) std::srand(seedWithFirstDraw(false));
            const BotChoice c = botChoice(p, level);
            EXPECT_FALSE(c.random);
            EXPECT_EQ(c.score, alphabeta(applyMove(p, c.move), botDepth(level) - 1, -INF, INF))
                << writeFen(p) << " level " << level;
        }
        std::srand(seedWithFirstDraw(true));
        EXPECT_TRUE(botChoice(p, 0).random);
    }
}

TEST(ChooseBotMove, NoLegalMoveGivesNoMoveAndNoDraw) {
    const Pos mated = fen("R6k/6pp/8/8/8/8/8/6K1 b - - 0 1");
    for (int level = 0; level <= 2; ++level) {
        std::srand(7);
        const int first = std::rand();
        std::srand(7);
        EXPECT_EQ(chooseBotMove(mated, level), (Move{0, 0, 0}));
        EXPECT_EQ(std::rand(), first);
    }
}

}  // namespace
