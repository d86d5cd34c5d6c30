// random_games_test.cpp: many complete games through the click handler.
// White's moves are a seeded random choice among the legal ones, clicked as
// an origin pixel and a destination pixel somewhere inside the squares; now
// and then the board is flipped or a stray click lands anywhere in the
// window first. The invariants are checked after every click and command.
#include <cstdlib>
#include <random>

#include "core/rules.h"
#include "tests/game/game_support.h"

namespace {

// Games at levels 0, 1 and 2: 105 in all, fewer of the slow level 2.
constexpr int GAMES_AT_LEVEL[3] = {45, 40, 20};
// White's moves per game; random White is mated long before this as a rule.
constexpr int MOVE_CAP = 80;

int pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

void clickPixel(std::mt19937& rng, int s) {
    const Pixel p = pixelOf(s, gFlipped, pick(rng, 64), pick(rng, 64));
    onBoardClick(MAIN_WINDOW, p.x, p.y);
}

}  // namespace

TEST_F(GameTest, ManyRandomGamesKeepTheInvariants) {
    std::mt19937 rng(20240611);
    std::srand(4242);
    int ended = 0, checks = 0, rematches = 0;
    int left[3] = {GAMES_AT_LEVEL[0], GAMES_AT_LEVEL[1], GAMES_AT_LEVEL[2]};
    for (int game = 0; left[0] + left[1] + left[2] > 0; ++game) {
        int level = game % 3;
        while (left[level] == 0) level = (level + 1) % 3;
        --left[level];
        SCOPED_TRACE(::testing::Message() << "game " << game << " level " << level);
        fake::reset();
        onCommand(MAIN_WINDOW, ID_BOT_NOVICE + static_cast<unsigned>(level));
        if (gGameOver || gLastFrom >= 0) onCommand(MAIN_WINDOW, ID_NEW_GAME);
        ASSERT_TRUE(invariantsHold());

        for (int turn = 0; turn < MOVE_CAP && !gGameOver; ++turn) {
            if (pick(rng, 10) == 0) {
                onCommand(MAIN_WINDOW, ID_FLIP);
                ASSERT_TRUE(invariantsHold());
            }
            if (pick(rng, 8) == 0) {
                onBoardClick(MAIN_WINDOW, pick(rng, 760), pick(rng, 600));
                ASSERT_TRUE(invariantsHold());
            }
            const Move m = gLegal[pick(rng, gLegal.size())];
            const Pos before = gPos;
            const bool yes = pick(rng, 2) == 0;
            fake::answerNextBox(yes);  // taken only if the game ends
            fake::clearCalls();

            clickPixel(rng, m.from);
            ASSERT_TRUE(invariantsHold());
            ASSERT_EQ(gSelected, m.from);
            clickPixel(rng, m.to);
            ASSERT_TRUE(invariantsHold());

            // The forced update showed the player's move while the bot thought.
            const std::vector<PlatformCall> updates = fake::callsOf(CallKind::UpdateNow);
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates[0].game.pos, applyMove(before, m));
            EXPECT_EQ(updates[0].game.status, GameText(TEXT_THINKING));
            EXPECT_EQ(fake::calls().back().kind, CallKind::Repaint);

            const bool boxShown = fake::countOf(CallKind::MessageBox) == 1;
            EXPECT_EQ(fake::pendingAnswers(), boxShown ? 0u : 1u);
            if (!boxShown) {
                fake::reset();
                checks += gStatus == GameText(TEXT_CHECK_YOUR_MOVE);
                continue;
            }
            ++ended;
            const PlatformCall box = fake::callsOf(CallKind::MessageBox)[0];
            if (yes && box.style == 0x44u) {
                // The rematch: a fresh game at the same level.
                ++rematches;
                EXPECT_EQ(gStatus, GameText(TEXT_NEW_GAME));
                EXPECT_EQ(gBotLevel, level);
                break;
            }
            // Over: further clicks do nothing.
            fake::clearCalls();
            const GameSnapshot over = takeSnapshot();
            clickPixel(rng, pick(rng, 64));
            EXPECT_TRUE(fake::calls().empty());
            EXPECT_TRUE(sameGame(takeSnapshot(), over));
        }
    }
    // The games went somewhere: most ended, and the bot gave check at times.
    EXPECT_GT(ended, 50);
    EXPECT_GT(checks, 0);
    EXPECT_GT(rematches, 0);
}
