// end_test.cpp: checkEnd, the end-of-game test, on positions set up directly.
#include "core/rules.h"
#include "tests/game/game_support.h"

namespace {

const char16_t* const BOX_WON_TEXT = u"Вы выиграли! Мат.\nСыграть реванш?";
const char16_t* const BOX_LOST_TEXT = u"Вы проиграли (Мат).\nСыграть реванш?";
const char16_t* const BOX_STALEMATE_TEXT = u"Ничья (Пат).";

struct EndCase {
    const char* name;
    const char* fen;
    const char16_t* status;  // the result, nullptr when the game goes on
    const char16_t* box;
    unsigned style;
    bool answer;   // scripted; an OK box is answered Yes to show it is ignored
    bool rematch;  // a new game is expected after the box
};

const EndCase END_CASES[] = {
    {"Black mated, No", "R6k/6pp/8/8/8/8/8/6K1 b -", u"Вы выиграли! (Мат)", BOX_WON_TEXT, 0x44, false, false},
    {"Black mated, Yes", "R6k/6pp/8/8/8/8/8/6K1 b -", u"Вы выиграли! (Мат)", BOX_WON_TEXT, 0x44, true, true},
    {"White mated, No", "7k/8/8/8/8/8/5PPP/r5K1 w -", u"Вы проиграли (Мат)", BOX_LOST_TEXT, 0x44, false, false},
    {"White mated, Yes", "7k/8/8/8/8/8/5PPP/r5K1 w -", u"Вы проиграли (Мат)", BOX_LOST_TEXT, 0x44, true, true},
    {"Black stalemated", "k7/8/1Q6/8/8/8/8/2K5 b -", u"Ничья (Пат)", BOX_STALEMATE_TEXT, 0x40, true, false},
    {"White stalemated", "7k/8/8/8/8/p7/P1q5/K7 w -", u"Ничья (Пат)", BOX_STALEMATE_TEXT, 0x40, true, false},
    {"White without a king", "7k/8/8/8/8/8/4P3/1N6 w -", u"Вы проиграли (Мат)", BOX_LOST_TEXT, 0x44, false, false},
    {"Black without a king", "8/4p3/8/8/8/8/8/4K3 b -", u"Вы выиграли! (Мат)", BOX_WON_TEXT, 0x44, false, false},
    {"Black to move goes on", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq", nullptr, nullptr, 0, false,
     false},
    {"White to move goes on", "7k/8/8/8/8/8/8/K7 w -", nullptr, nullptr, 0, false, false},
};

}  // namespace

TEST_F(GameTest, CheckEndRefreshesTheMovesAndEndsTheGameWithItsBox) {
    for (const EndCase& c : END_CASES) {
        SCOPED_TRACE(c.name);
        fake::reset();
        const Pos p = posFromFen(c.fen);
        // A stale list, as after a move, and a game with its own orientation,
        // level, selection and last move.
        gPos = p;
        gLegal = MoveList();
        gStatus = TEXT_THINKING;
        gGameOver = false;
        gFlipped = true;
        gBotLevel = 2;
        gSelected = -1;
        gLastFrom = 8;
        gLastTo = 0;
        if (c.box) fake::answerNextBox(c.answer);

        checkEnd(MAIN_WINDOW);

        if (!c.status) {
            // Only gLegal changes.
            EXPECT_TRUE(fake::calls().empty());
            EXPECT_TRUE(gLegal == genLegal(p));
            EXPECT_FALSE(gLegal.empty());
            EXPECT_EQ(gPos, p);
            EXPECT_EQ(gStatus, GameText(TEXT_THINKING));
            EXPECT_FALSE(gGameOver);
            continue;
        }

        // A repaint request, so that the box opens over the final position,
        // then the box and nothing else: the caller repaints after it.
        ASSERT_EQ(fake::calls().size(), 2u);
        EXPECT_EQ(fake::calls()[0].kind, CallKind::Repaint);
        EXPECT_EQ(fake::calls()[0].game.status, GameText(c.status));
        EXPECT_EQ(fake::calls()[0].game.pos, p);
        const PlatformCall& box = fake::calls()[1];
        EXPECT_EQ(box.kind, CallKind::MessageBox);
        EXPECT_EQ(box.window, MAIN_WINDOW);
        EXPECT_EQ(box.text, GameText(c.box));
        EXPECT_EQ(box.caption, GameText(u"Velkaris"));
        EXPECT_EQ(box.style, c.style);
        // While the box is open the window paints the result.
        EXPECT_EQ(box.game.status, GameText(c.status));
        EXPECT_TRUE(box.game.gameOver);
        EXPECT_TRUE(box.game.legal.empty());
        EXPECT_EQ(box.game.pos, p);

        EXPECT_TRUE(gFlipped);
        EXPECT_EQ(gBotLevel, 2);
        if (c.rematch) {
            Pos start;
            initPos(start);
            EXPECT_EQ(gPos, start);
            EXPECT_FALSE(gGameOver);
            EXPECT_EQ(gStatus, GameText(TEXT_NEW_GAME));
            EXPECT_EQ(gLastFrom, -1);
            EXPECT_EQ(gLastTo, -1);
            EXPECT_EQ(gLegal.size(), 20);
        } else {
            EXPECT_EQ(gPos, p);
            EXPECT_TRUE(gGameOver);
            EXPECT_EQ(gStatus, GameText(c.status));
            EXPECT_TRUE(gLegal.empty());
            EXPECT_EQ(gLastFrom, 8);
            EXPECT_EQ(gLastTo, 0);
        }
    }
}
