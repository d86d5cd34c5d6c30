// input_test.cpp: onBoardClick, from the pixel to the square through the
// selection to whole turns and whole games played by clicks.
#include <cstdlib>

#include "bot/bot.h"
#include "core/rules.h"
#include "tests/game/game_support.h"

namespace {

// A board full of White rooks, so that the square a click hits becomes the
// selection and can be read back.
Pos fullOfRooks() {
    Pos p = {};
    for (auto& code : p.board) code = ROOK;
    p.side = WHITE;
    return p;
}

// pickWhiteMove returns White's move that scores highest (best) or lowest
// (helping the bot) when searched to depth plies; the first of equals.
Move pickWhiteMove(const Pos& p, int depth, bool best) {
    const MoveList moves = genLegal(p);
    Move choice = moves[0];
    int score = best ? -INF - 1 : INF + 1;
    for (const Move& m : moves) {
        const int s = alphabeta(applyMove(p, m), depth - 1, -INF, INF);
        if (best ? s > score : s < score) {
            score = s;
            choice = m;
        }
    }
    return choice;
}

enum class Outcome { GoesOn, PlayerWon, PlayerLost, Stalemate };

// playCheckedTurn plays White's move m by two clicks and checks the whole
// turn against what it must do: the selection, the player's move on the
// screen with "Бот думает..." at the forced update, the bot's reply at the
// current level (the same random draws at level 0), the status and the end
// of the game with its box, answered by answer. Returns how it ended.
Outcome playCheckedTurn(Move m, bool answer) {
    // The move as the list holds it, with its promotion piece.
    const Move* entry = gLegal.find(m.from, m.to);
    EXPECT_NE(entry, nullptr) << "no legal move " << m.from << " to " << m.to;
    if (!entry) return Outcome::GoesOn;
    m = *entry;
    const Pos before = gPos;
    const Pos after = applyMove(before, m);
    const MoveList blackMoves = genLegal(after);
    const unsigned seed = static_cast<unsigned>(before.board[m.from] * 1000 + m.to * 7 + gBotLevel);
    std::srand(seed);
    const Move reply = blackMoves.empty() ? Move{-1, -1, 0} : chooseBotMove(after, gBotLevel);
    std::srand(seed);
    const Pos result = blackMoves.empty() ? after : applyMove(after, reply);
    Outcome outcome = Outcome::GoesOn;
    if (blackMoves.empty())
        outcome = inCheck(after, BLACK) ? Outcome::PlayerWon : Outcome::Stalemate;
    else if (!hasLegalMove(result))
        outcome = inCheck(result, WHITE) ? Outcome::PlayerLost : Outcome::Stalemate;
    if (outcome != Outcome::GoesOn) fake::answerNextBox(answer);

    fake::clearCalls();
    clickSquare(m.from);
    EXPECT_EQ(gSelected, m.from);
    clickSquare(m.to);

    const std::vector<PlatformCall>& calls = fake::calls();
    const size_t expected = outcome == Outcome::GoesOn ? 4 : 6;
    EXPECT_EQ(calls.size(), expected);
    if (calls.size() != expected) return outcome;
    EXPECT_EQ(calls[0].kind, CallKind::Repaint);
    EXPECT_EQ(calls[1].kind, CallKind::Repaint);
    EXPECT_EQ(calls[2].kind, CallKind::UpdateNow);
    EXPECT_EQ(calls.back().kind, CallKind::Repaint);
    for (const PlatformCall& c : calls) EXPECT_EQ(c.window, MAIN_WINDOW);

    // On the screen while the bot thinks: the player's move and the status.
    const GameSnapshot& shown = calls[2].game;
    EXPECT_EQ(shown.pos, after);
    EXPECT_EQ(shown.status, GameText(TEXT_THINKING));
    EXPECT_EQ(shown.selected, -1);
    EXPECT_EQ(shown.lastFrom, m.from);
    EXPECT_EQ(shown.lastTo, m.to);
    EXPECT_FALSE(shown.gameOver);

    if (outcome != Outcome::GoesOn) {
        // The box opens over the final position, marked for painting first.
        EXPECT_EQ(calls[3].kind, CallKind::Repaint);
        EXPECT_EQ(calls[3].game.pos, result);
        const PlatformCall& box = calls[4];
        EXPECT_EQ(box.kind, CallKind::MessageBox);
        EXPECT_EQ(box.game.pos, result);
        EXPECT_TRUE(box.game.gameOver);
        const char16_t* status = outcome == Outcome::PlayerWon    ? TEXT_WON
                                 : outcome == Outcome::PlayerLost ? TEXT_LOST
                                                                  : TEXT_STALEMATE;
        EXPECT_EQ(box.game.status, GameText(status));
        EXPECT_EQ(box.style, outcome == Outcome::Stalemate ? 0x40u : 0x44u);
        if (answer && outcome != Outcome::Stalemate) return outcome;  // a new game has started
        EXPECT_EQ(gStatus, GameText(status));
        EXPECT_TRUE(gGameOver);
    } else {
        EXPECT_FALSE(gGameOver);
        EXPECT_EQ(gStatus, GameText(inCheck(result, WHITE) ? TEXT_CHECK_YOUR_MOVE : TEXT_YOUR_MOVE));
    }
    EXPECT_EQ(gPos, result);
    EXPECT_EQ(gSelected, -1);
    // The last move is the bot's reply, or the player's move if it ended the game.
    EXPECT_EQ(gLastFrom, blackMoves.empty() ? m.from : reply.from);
    EXPECT_EQ(gLastTo, blackMoves.empty() ? m.to : reply.to);
    return outcome;
}

}  // namespace

TEST_F(GameTest, ClicksOnAndJustOffEveryBoardEdge) {
    struct Case {
        int x, y;
        int square, flippedSquare;  // -1: off the board
    };
    const Case cases[] = {
        {16, 46, 0, 63},   {527, 557, 63, 0},  {527, 46, 7, 56},       {16, 557, 56, 7},     {15, 300, -1, -1},
        {16, 300, 24, 39}, {527, 300, 31, 32}, {528, 300, -1, -1},     {300, 45, -1, -1},    {300, 46, 4, 59},
        {300, 557, 60, 3}, {300, 558, -1, -1}, {15, 45, -1, -1},       {528, 558, -1, -1},   {79, 109, 0, 63},
        {80, 110, 9, 54},  {0, 0, -1, -1},     {65535, 65535, -1, -1}, {65535, 300, -1, -1}, {300, 65535, -1, -1},
    };
    setPosition(fullOfRooks());
    for (bool flipped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") flipped " << flipped);
            gFlipped = flipped;
            gSelected = -1;
            fake::reset();
            onBoardClick(MAIN_WINDOW, c.x, c.y);
            const int expected = flipped ? c.flippedSquare : c.square;
            EXPECT_EQ(gSelected, expected);
            EXPECT_EQ(fake::countOf(CallKind::Repaint), expected < 0 ? 0u : 1u);
            EXPECT_EQ(fake::calls().size(), expected < 0 ? 0u : 1u);
        }
    }
}

TEST_F(GameTest, ClicksSelectWhitePiecesAndClearOtherwise) {
    // From the initial position, one click after the other; none plays a move.
    struct Step {
        const char* square;
        const char* selected;  // nullptr: nothing selected afterwards
    };
    const Step steps[] = {
        {"e2", "e2"},     // a White piece
        {"e2", "e2"},     // the selected piece itself
        {"d2", "d2"},     // another White piece moves the selection
        {"e7", nullptr},  // a Black piece that is no destination
        {"e7", nullptr},  // a Black piece with nothing selected
        {"e5", nullptr},  // an empty square with nothing selected
        {"a1", "a1"},     // a White piece without legal moves
        {"a3", nullptr},  // no destination of the rook
        {"g1", "g1"},     // a knight
        {"g3", nullptr},  // not a knight's move
        {"e2", "e2"},     // the pawn again
        {"e5", nullptr},  // three squares ahead: no legal move
    };
    Pos start;
    initPos(start);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.square);
        fake::reset();
        clickSquare(sq(s.square));
        EXPECT_EQ(gSelected, s.selected ? sq(s.selected) : -1);
        ASSERT_EQ(fake::calls().size(), 1u);
        EXPECT_EQ(fake::calls()[0].kind, CallKind::Repaint);
        EXPECT_EQ(fake::calls()[0].window, MAIN_WINDOW);
        EXPECT_EQ(gPos, start);
        EXPECT_EQ(gStatus, GameText(TEXT_START));
        EXPECT_TRUE(invariantsHold());
    }
}

TEST_F(GameTest, ClicksAreIgnoredWhileTheGameIsOverOrBlackIsToMove) {
    struct Case {
        const char* fen;
        bool over;
    };
    const Case cases[] = {
        {"R6k/6pp/8/8/8/8/8/6K1 b -", true},                              // Black mated
        {"7k/8/8/8/8/p7/P1q5/K7 w -", true},                              // White stalemated
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq", false},  // Black to move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setPosition(posFromFen(c.fen));
        gGameOver = c.over;
        gStatus = TEXT_WON;
        gSelected = -1;
        fake::reset();
        const GameSnapshot before = takeSnapshot();
        for (int s : {sq("a1"), sq("a2"), sq("c2"), sq("e2"), sq("g1"), sq("h8")}) clickSquare(s);
        EXPECT_TRUE(fake::calls().empty());
        EXPECT_TRUE(sameGame(takeSnapshot(), before));
    }
}

TEST_F(GameTest, ATurnShowsThePlayersMoveThenTheBotsReply) {
    struct Case {
        int level;
        bool flipped;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {0, false, "e2", "e4"}, {0, true, "g1", "f3"},  {1, false, "d2", "d4"},
        {1, true, "b1", "c3"},  {2, false, "e2", "e4"}, {2, true, "h2", "h4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << c.to << " level " << c.level);
        startUp();
        gBotLevel = c.level;
        gFlipped = c.flipped;
        EXPECT_EQ(playCheckedTurn({sq(c.from), sq(c.to), 0}, false), Outcome::GoesOn);
        EXPECT_TRUE(invariantsHold());
    }
}

TEST_F(GameTest, TheBotsCheckIsAnnounced) {
    // Black's only move, e3-e2, checks the king on d1.
    for (int level = 0; level < 3; ++level) {
        setPosition(posFromFen("7k/7p/7P/8/8/4p3/8/3K2R1 w -"));
        gBotLevel = level;
        EXPECT_EQ(playCheckedTurn({sq("g1"), sq("g2"), 0}, false), Outcome::GoesOn);
        EXPECT_EQ(gStatus, GameText(u"Шах! Ваш ход (Белые)"));
        EXPECT_EQ(gLastFrom, sq("e3"));
        EXPECT_EQ(gLastTo, sq("e2"));
        EXPECT_TRUE(invariantsHold());
    }
}

TEST_F(GameTest, CastlingAndPromotionByClicks) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        const char* square;  // a square to look at after the move
        int code;            // and what it must hold
    };
    const Case cases[] = {
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq", "e1", "g1", "f1", ROOK},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq", "e1", "c1", "d1", ROOK},
        {"k7/4P3/8/8/8/8/8/K7 w -", "e7", "e8", "e8", QUEEN},  // no question asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << c.to);
        setPosition(posFromFen(c.fen));
        playCheckedTurn({sq(c.from), sq(c.to), 0}, false);
        const std::vector<PlatformCall> updates = fake::callsOf(CallKind::UpdateNow);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].game.pos.board[sq(c.to)], c.code == QUEEN ? QUEEN : KING);
        EXPECT_EQ(updates[0].game.pos.board[sq(c.square)], c.code);
        EXPECT_EQ(fake::countOf(CallKind::MessageBox), 0u);
        EXPECT_TRUE(invariantsHold());
    }
}

TEST_F(GameTest, ADoubleClickActsAsTwoClicks) {
    const Pixel e2 = pixelOf(sq("e2"), false, 10, 50);
    onBoardClick(MAIN_WINDOW, e2.x, e2.y);
    onBoardClick(MAIN_WINDOW, e2.x, e2.y);
    EXPECT_EQ(gSelected, sq("e2"));
    EXPECT_EQ(fake::countOf(CallKind::Repaint), 2u);

    // On a destination: the first click plays the move and the bot answers,
    // the second acts on the square as it now is.
    fake::reset();
    const Pixel e4 = pixelOf(sq("e4"), false, 63, 0);
    onBoardClick(MAIN_WINDOW, e4.x, e4.y);
    EXPECT_EQ(fake::countOf(CallKind::UpdateNow), 1u);
    EXPECT_EQ(gPos.side, WHITE);
    EXPECT_EQ(gSelected, -1);
    fake::clearCalls();
    onBoardClick(MAIN_WINDOW, e4.x, e4.y);
    EXPECT_EQ(gSelected, gPos.board[sq("e4")] > 0 ? sq("e4") : -1);
    EXPECT_EQ(fake::calls().size(), 1u);
    EXPECT_EQ(fake::countOf(CallKind::UpdateNow), 0u);
    EXPECT_TRUE(invariantsHold());
}

TEST_F(GameTest, ThePlayersMateEndsTheGameBeforeTheBotMoves) {
    struct Case {
        bool answer;
        bool flipped;
        int level;
    };
    const Case cases[] = {{false, false, 1}, {false, true, 0}, {true, true, 2}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "answer " << c.answer << " flipped " << c.flipped);
        const Pos p = posFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w -");
        setPosition(p);
        gStatus = TEXT_YOUR_MOVE;
        gGameOver = false;
        gFlipped = c.flipped;
        gBotLevel = c.level;
        EXPECT_EQ(playCheckedTurn({sq("a1"), sq("a8"), 0}, c.answer), Outcome::PlayerWon);
        const PlatformCall box = fake::callsOf(CallKind::MessageBox).at(0);
        EXPECT_EQ(box.text, GameText(u"Вы выиграли! Мат.\nСыграть реванш?"));
        EXPECT_EQ(box.caption, GameText(u"Velkaris"));
        EXPECT_EQ(box.window, MAIN_WINDOW);
        EXPECT_EQ(gFlipped, c.flipped);
        EXPECT_EQ(gBotLevel, c.level);
        EXPECT_TRUE(invariantsHold());

        // The final repaint shows the result or the new game.
        const GameSnapshot& painted = fake::calls().back().game;
        EXPECT_EQ(painted.status, GameText(c.answer ? TEXT_NEW_GAME : TEXT_WON));

        fake::clearCalls();
        const GameSnapshot before = takeSnapshot();
        clickSquare(sq("e2"));
        if (c.answer) {
            // A fresh game, playable at once.
            EXPECT_EQ(gSelected, sq("e2"));
            EXPECT_EQ(fake::calls().size(), 1u);
        } else {
            // Over: the click changes nothing and asks for no repaint.
            clickSquare(sq("g1"));
            clickSquare(sq("g2"));
            EXPECT_TRUE(fake::calls().empty());
            EXPECT_TRUE(sameGame(takeSnapshot(), before));
            EXPECT_EQ(gPos, applyMove(p, {sq("a1"), sq("a8"), 0}));
        }
    }
}

TEST_F(GameTest, ThePlayersStalemateEndsTheGameWithoutARematch) {
    setPosition(posFromFen("k7/8/8/1Q6/8/8/8/2K5 w -"));
    // The box has OK only; even a Yes from it would not start a new game.
    EXPECT_EQ(playCheckedTurn({sq("b5"), sq("b6"), 0}, true), Outcome::Stalemate);
    const PlatformCall box = fake::callsOf(CallKind::MessageBox).at(0);
    EXPECT_EQ(box.text, GameText(u"Ничья (Пат)."));
    EXPECT_EQ(box.caption, GameText(u"Velkaris"));
    EXPECT_EQ(gStatus, GameText(u"Ничья (Пат)"));
    EXPECT_TRUE(invariantsHold());

    fake::clearCalls();
    clickSquare(sq("c1"));
    clickSquare(sq("b6"));
    EXPECT_TRUE(fake::calls().empty());
    EXPECT_TRUE(gGameOver);

    onCommand(MAIN_WINDOW, ID_NEW_GAME);
    EXPECT_FALSE(gGameOver);
    clickSquare(sq("e2"));
    EXPECT_EQ(gSelected, sq("e2"));
}

TEST_F(GameTest, WholeGamesFromTheInitialPosition) {
    // White's moves come from a small search of the test's own: one that
    // looks a ply deeper than the bot wins against level 1; one that helps
    // Black gets mated at levels 1 and 2. Every turn is checked in full.
    struct Case {
        int level;
        int depth;
        bool best;
        bool flipped;
        bool answer;
        Outcome expected;
    };
    const Case cases[] = {
        {1, 3, true, false, false, Outcome::PlayerWon},
        {1, 3, false, true, false, Outcome::PlayerLost},
        {2, 3, false, false, true, Outcome::PlayerLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        startUp();
        fake::reset();
        gFlipped = c.flipped;
        onCommand(MAIN_WINDOW, ID_BOT_NOVICE + static_cast<unsigned>(c.level));
        Outcome outcome = Outcome::GoesOn;
        for (int turn = 0; turn < 60 && outcome == Outcome::GoesOn; ++turn) {
            outcome = playCheckedTurn(pickWhiteMove(gPos, c.depth, c.best), c.answer);
            ASSERT_TRUE(invariantsHold()) << "turn " << turn;
        }
        EXPECT_EQ(outcome, c.expected);
        const char16_t* box = c.expected == Outcome::PlayerWon ? u"Вы выиграли! Мат.\nСыграть реванш?"
                                                               : u"Вы проиграли (Мат).\nСыграть реванш?";
        ASSERT_EQ(fake::countOf(CallKind::MessageBox), 1u);
        EXPECT_EQ(fake::callsOf(CallKind::MessageBox)[0].text, GameText(box));
        EXPECT_EQ(gGameOver, !c.answer);
        EXPECT_EQ(gStatus, GameText(c.answer                           ? TEXT_NEW_GAME
                                    : c.expected == Outcome::PlayerWon ? TEXT_WON
                                                                       : TEXT_LOST));
        EXPECT_EQ(gFlipped, c.flipped);
        EXPECT_EQ(gBotLevel, c.level);
    }
}
