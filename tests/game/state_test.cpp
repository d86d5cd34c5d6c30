// state_test.cpp: the status texts and the new-game reset.
#include "core/rules.h"
#include "tests/game/game_support.h"

namespace {

// The dashes are written as escapes here, so that a hyphen or an en dash in
// the game's sources cannot pass for U+2014.
struct TextCase {
    const char16_t* actual;
    const char16_t* expected;
};
const TextCase TEXTS[] = {
    {TEXT_START, u"Ваш ход (Белые) \u2014 Офлайн-режим"},
    {TEXT_NEW_GAME, u"Новая партия \u2014 ваш ход (Белые)"},
    {TEXT_LEVEL[0], u"Уровень бота: Новичок (400)"},
    {TEXT_LEVEL[1], u"Уровень бота: Любитель (1000)"},
    {TEXT_LEVEL[2], u"Уровень бота: Мастер (1600)"},
    {TEXT_THINKING, u"Бот думает..."},
    {TEXT_CHECK_YOUR_MOVE, u"Шах! Ваш ход (Белые)"},
    {TEXT_YOUR_MOVE, u"Ваш ход (Белые)"},
    {TEXT_WON, u"Вы выиграли! (Мат)"},
    {TEXT_LOST, u"Вы проиграли (Мат)"},
    {TEXT_STALEMATE, u"Ничья (Пат)"},
};

}  // namespace

TEST(StatusTexts, AreExactlyTheFixedTexts) {
    for (const TextCase& t : TEXTS) EXPECT_EQ(GameText(t.actual), GameText(t.expected));
    EXPECT_EQ(GameText(TEXT_START).size(), 30u);
    // Three full stops, no ellipsis character.
    EXPECT_EQ(GameText(TEXT_THINKING).find(u'\u2026'), GameText::npos);
}

TEST_F(GameTest, NewGameResetsTheGameAndKeepsOrientationAndLevel) {
    struct Case {
        bool flipped;
        int level;
        bool over;
    };
    const Case cases[] = {{false, 1, false}, {true, 0, false}, {true, 2, true}, {false, 0, true}};
    for (const Case& c : cases) {
        // A game in some later state: a position reached by play, a selection
        // and a last move, and possibly over.
        setPosition(posFromFen("6k1/5ppp/8/8/8/8/5PPP/R5K1 b -"));
        gStatus = TEXT_WON;
        gGameOver = c.over;
        gFlipped = c.flipped;
        gSelected = sq("a1");
        gLastFrom = sq("a2");
        gLastTo = sq("a1");
        gBotLevel = c.level;

        newGame();

        Pos start;
        initPos(start);
        EXPECT_EQ(gPos, start);
        EXPECT_TRUE(gLegal == genLegal(start));
        EXPECT_EQ(gLegal.size(), 20);
        EXPECT_EQ(gStatus, GameText(u"Новая партия \u2014 ваш ход (Белые)"));
        EXPECT_FALSE(gGameOver);
        EXPECT_EQ(gSelected, -1);
        EXPECT_EQ(gLastFrom, -1);
        EXPECT_EQ(gLastTo, -1);
        EXPECT_EQ(gFlipped, c.flipped);
        EXPECT_EQ(gBotLevel, c.level);
    }
    // newGame leaves the repaint to its caller.
    EXPECT_TRUE(fake::calls().empty());
}
