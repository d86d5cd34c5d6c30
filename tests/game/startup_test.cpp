// startup_test.cpp: the game variables before anything has touched them.
// A program of its own, so that no other test has run before it.
#include <gtest/gtest.h>

#include "game/game.h"

TEST(GameVariablesBeforeStartUp, HoldTheirInitialValues) {
    for (int s = 0; s < 64; ++s) EXPECT_EQ(gPos.board[s], 0) << "square " << s;
    EXPECT_EQ(gPos.side, 0);
    EXPECT_EQ(gPos.castle, 0);
    EXPECT_TRUE(gLegal.empty());
    EXPECT_EQ(gStatus, GameText(u"Ваш ход (Белые) \u2014 Офлайн-режим"));
    EXPECT_EQ(gStatus.size(), 30u);
    EXPECT_FALSE(gGameOver);
    EXPECT_FALSE(gFlipped);
    EXPECT_EQ(gSelected, -1);
    EXPECT_EQ(gLastFrom, -1);
    EXPECT_EQ(gLastTo, -1);
    EXPECT_EQ(gBotLevel, 1);
}
