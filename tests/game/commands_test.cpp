// commands_test.cpp: the seven buttons, their commands and the web addresses.
#include <cstdlib>

#include "bot/bot.h"
#include "core/rules.h"
#include "tests/game/game_support.h"

namespace {

// Written out by hand rather than read from BUTTONS, so a change to an id, caption or rectangle
// there fails the test until it is repeated here. The order of the rows counts too: one index
// walks this table, BUTTONS and the recorded calls.
const ButtonDef EXPECTED_BUTTONS[7] = {
    {101, u"Новая партия / Реванш", 544, 46, 190, 34}, {102, u"Перевернуть доску", 544, 88, 190, 32},
    {103, u"Бот: Новичок (400)", 544, 140, 190, 32},   {104, u"Бот: Любитель (1000)", 544, 178, 190, 32},
    {105, u"Бот: Мастер (1600)", 544, 216, 190, 32},   {106, u"Онлайн (RU Сервер)", 544, 280, 190, 34},
    {107, u"Онлайн (EU Сервер)", 544, 322, 190, 34},
};

// A game in the middle: after 1. e2-e4 and the bot's reply, the d-pawn
// selected.
void midGame() {
    // Starting afresh lets a test call this repeatedly in a loop without inheriting the flip,
    // level or finished game of the previous pass.
    startUp();
    // The second click also runs the bot's reply, so White is to move again and the d-pawn can be
    // selected.
    playMove(sq("e2"), sq("e4"));
    clickSquare(sq("d2"));
    fake::reset();
}

// A game that is over: Black mated, the rematch declined.
void overGame() {
    // setPosition replaces only the position and its moves. A game-over flag left by an earlier
    // pass has to be cleared first, or the clicks below would be ignored.
    startUp();
    setPosition(posFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w -"));
    // The box opens during the second click of playMove, so its answer has to be queued before the
    // move.
    fake::answerNextBox(false);
    playMove(sq("a1"), sq("a8"));
    fake::reset();
}

}  // namespace

TEST_F(GameTest, TheButtonsAreCreatedFromTheTableInOrder) {
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(BUTTONS[i].id, EXPECTED_BUTTONS[i].id);
        EXPECT_EQ(GameText(BUTTONS[i].caption), GameText(EXPECTED_BUTTONS[i].caption));
        EXPECT_EQ(BUTTONS[i].x, EXPECTED_BUTTONS[i].x);
        EXPECT_EQ(BUTTONS[i].y, EXPECTED_BUTTONS[i].y);
        EXPECT_EQ(BUTTONS[i].width, EXPECTED_BUTTONS[i].width);
        EXPECT_EQ(BUTTONS[i].height, EXPECTED_BUTTONS[i].height);
    }
    const GameSnapshot before = takeSnapshot();
    createButtons(MAIN_WINDOW);
    // This has to be an ASSERT, because the loop below indexes seven recorded calls.
    ASSERT_EQ(fake::calls().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const PlatformCall& c = fake::calls()[static_cast<size_t>(i)];
        EXPECT_EQ(c.kind, CallKind::CreateButton);
        EXPECT_EQ(c.window, MAIN_WINDOW);
        EXPECT_EQ(c.id, EXPECTED_BUTTONS[i].id);
        EXPECT_EQ(c.text, GameText(EXPECTED_BUTTONS[i].caption));
        EXPECT_EQ(c.x, EXPECTED_BUTTONS[i].x);
        EXPECT_EQ(c.y, EXPECTED_BUTTONS[i].y);
        EXPECT_EQ(c.width, EXPECTED_BUTTONS[i].width);
        EXPECT_EQ(c.height, EXPECTED_BUTTONS[i].height);
    }
    EXPECT_TRUE(sameGame(takeSnapshot(), before));
}

TEST_F(GameTest, NewGameButtonInPlayAndAfterTheEnd) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "after the end" : "in play");
        over ? overGame() : midGame();
        // startUp sets false and 1, so these values differ from the start-up ones and can tell a
        // new game that keeps them from one that resets them.
        gFlipped = true;
        gBotLevel = 0;
        onCommand(MAIN_WINDOW, ID_NEW_GAME);
        Pos start;
        initPos(start);
        EXPECT_EQ(gPos, start);
        EXPECT_EQ(gStatus, GameText(TEXT_NEW_GAME));
        EXPECT_FALSE(gGameOver);
        EXPECT_EQ(gSelected, -1);
        EXPECT_EQ(gLastFrom, -1);
        EXPECT_EQ(gLastTo, -1);
        EXPECT_TRUE(gFlipped);
        EXPECT_EQ(gBotLevel, 0);
        EXPECT_TRUE(invariantsHold());
        // One repaint, after the reset.
        ASSERT_EQ(fake::calls().size(), 1u);
        EXPECT_EQ(fake::calls()[0].kind, CallKind::Repaint);
        EXPECT_EQ(fake::calls()[0].window, MAIN_WINDOW);
        // The recorded call carries the game as it stood when the call was made. A repaint
        // requested before the reset was complete would hold an old value and differ here.
        EXPECT_TRUE(sameGame(fake::calls()[0].game, takeSnapshot()));
    }
}

TEST_F(GameTest, FlipTurnsTheBoardAndNothingElse) {
    for (bool over : {false, true}) {
        over ? overGame() : midGame();
        GameSnapshot expected = takeSnapshot();
        for (int press = 1; press <= 2; ++press) {
            onCommand(MAIN_WINDOW, ID_FLIP);
            // The expected snapshot changes in one field per press, so a change to another game
            // variable makes the comparison fail.
            expected.flipped = !expected.flipped;
            EXPECT_TRUE(sameGame(takeSnapshot(), expected));
            // The calls are not cleared between presses, so the count equals press: 1, then 2. The
            // equal total on the next line rules out calls of another kind.
            EXPECT_EQ(fake::countOf(CallKind::Repaint), static_cast<size_t>(press));
            EXPECT_EQ(fake::calls().size(), static_cast<size_t>(press));
            EXPECT_TRUE(invariantsHold());
        }
        EXPECT_FALSE(gFlipped);
    }
    // A selection made on the flipped board is played from there.
    midGame();
    onCommand(MAIN_WINDOW, ID_FLIP);
    EXPECT_EQ(gSelected, sq("d2"));
    fake::reset();
    // d3 is square 43, shown in cell 63 - 43 = 20 on the flipped board, so the click lands at x
    // 304, y 206.
    clickSquare(sq("d3"));  // clickSquare aims through the flipped board
    // The forced update falls between the player's move and the bot's reply, so its snapshot has
    // the pawn on d3 whatever Black then plays.
    const std::vector<PlatformCall> updates = fake::callsOf(CallKind::UpdateNow);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].game.pos.board[sq("d3")], PAWN);
    EXPECT_EQ(updates[0].game.pos.board[sq("d2")], EMPTY);
}

TEST_F(GameTest, LevelButtonsSetTheLevelAndStatusOnly) {
    struct Case {
        unsigned id;
        int level;
        const char16_t* status;
    };
    const Case cases[] = {
        {ID_BOT_NOVICE, 0, u"Уровень бота: Новичок (400)"},
        {ID_BOT_AMATEUR, 1, u"Уровень бота: Любитель (1000)"},
        {ID_BOT_MASTER, 2, u"Уровень бота: Мастер (1600)"},
    };
    for (bool over : {false, true}) {
        for (const Case& c : cases) {
            for (int startLevel = 0; startLevel < 3; ++startLevel) {  // includes the level already set
                SCOPED_TRACE(::testing::Message() << "id " << c.id << " from level " << startLevel << " over " << over);
                // Rebuilt for each of the 18 combinations, since the previous command left its own
                // level and status behind.
                over ? overGame() : midGame();
                gBotLevel = startLevel;
                GameSnapshot expected = takeSnapshot();
                onCommand(MAIN_WINDOW, c.id);
                expected.botLevel = c.level;
                expected.status = c.status;
                EXPECT_TRUE(sameGame(takeSnapshot(), expected));
                // One repaint is expected even when the chosen level is already the current one.
                ASSERT_EQ(fake::calls().size(), 1u);
                EXPECT_EQ(fake::calls()[0].kind, CallKind::Repaint);
                EXPECT_EQ(fake::calls()[0].game.status, GameText(c.status));
                EXPECT_TRUE(invariantsHold());
            }
        }
    }
    // After the end the board stays dead until a new game.
    overGame();
    onCommand(MAIN_WINDOW, ID_BOT_MASTER);
    fake::reset();
    // g1 holds the White king in the position overGame leaves, so a live board would select it and
    // request a repaint.
    clickSquare(sq("g1"));
    EXPECT_TRUE(fake::calls().empty());
    EXPECT_TRUE(gGameOver);
}

TEST_F(GameTest, TheNewLevelGovernsTheNextReply) {
    Pos start;
    initPos(start);
    const Pos after = applyMove(start, {sq("e2"), sq("e4"), 0});
    const Move master = chooseBotMove(after, 2);
    ASSERT_NE(master, chooseBotMove(after, 1)) << "the levels must differ here for the test to tell";
    // The level is still 1 from startUp. If the command had no effect, the bot would play the
    // level 1 choice, which the assertion above has shown to be a different move.
    onCommand(MAIN_WINDOW, ID_BOT_MASTER);
    playMove(sq("e2"), sq("e4"));
    EXPECT_EQ(gPos, applyMove(after, master));
    EXPECT_EQ(gStatus, GameText(TEXT_YOUR_MOVE));
}

TEST_F(GameTest, OtherCommandIdsDoNothing) {
    for (bool over : {false, true}) {
        over ? overGame() : midGame();
        const GameSnapshot before = takeSnapshot();
        // 100 and 108 lie just outside the button ids 101 to 107. Nothing is cleared between the
        // ids, so the checks below cover all six at once.
        for (unsigned id : {0u, 100u, 108u, 109u, 201u, 0xFFFFu}) onCommand(MAIN_WINDOW, id);
        EXPECT_TRUE(fake::calls().empty());
        EXPECT_TRUE(sameGame(takeSnapshot(), before));
    }
}

TEST_F(GameTest, OnlineButtonsOpenTheBuildsAddressesAndChangeNothing) {
    // Adjacent literals are joined and the u prefix applies to the whole, so a plain string macro
    // becomes char16_t text.
    EXPECT_EQ(GameText(URL_RU), GameText(u"" EXPECTED_URL_RU));
    EXPECT_EQ(GameText(URL_EU), GameText(u"" EXPECTED_URL_EU));
    // The schemes are fixed and the addresses carry no path.
    const GameText ru = URL_RU, eu = URL_EU;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(ru.rfind(u"https://", 0), 0u);
    EXPECT_EQ(eu.rfind(u"http://", 0), 0u);
    // The search begins after the scheme, 8 characters here and 7 on the next line, so the
    // scheme's own slashes are not found.
    EXPECT_EQ(ru.find(u'/', 8), GameText::npos);
    EXPECT_EQ(eu.find(u'/', 7), GameText::npos);

    struct Case {
        unsigned id;
        const char16_t* url;
    };
    const Case cases[] = {{ID_ONLINE_RU, URL_RU}, {ID_ONLINE_EU, URL_EU}};
    for (bool over : {false, true}) {
        for (const Case& c : cases) {
            over ? overGame() : midGame();
            const GameSnapshot before = takeSnapshot();
            onCommand(MAIN_WINDOW, c.id);
            // A single call also means that no repaint is requested.
            ASSERT_EQ(fake::calls().size(), 1u);
            EXPECT_EQ(fake::calls()[0].kind, CallKind::OpenUrl);
            EXPECT_EQ(fake::calls()[0].text, GameText(c.url));
            EXPECT_TRUE(sameGame(takeSnapshot(), before));
        }
    }
}
