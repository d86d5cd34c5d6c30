// storm.cpp: a click storm on the real velkaris.exe under Wine. Bursts of
// random real mouse clicks land anywhere in the client area, on the board
// and on the buttons, single and double; random command messages are posted
// to the window (the seven ids, their neighbours 100 and 108 and any other
// 16-bit id, with any notification code). Between bursts every message box
// that has appeared is answered Yes, No or OK at random, and the program
// must still answer a message at once. Two games are played through to
// their end in between, White's moves clicked from a model of the game that
// the deterministic level 1 bot makes exact, so that the result boxes are
// met too. At the end the program must still repaint a selection and a new
// game, and close with exit code 0.
//
// VELKARIS_STORM_ACTIONS (default 600) sets the number of random actions,
// VELKARIS_STORM_SEED (default 7) their seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "core/rules.h"
#include "tests/e2e/driver.h"
#include "tests/support/rng.h"

namespace {

constexpr int BOARD_X = 16, BOARD_Y = 46, CELL = 64;
constexpr int ID_NEW_GAME = 101, ID_FLIP = 102, ID_LEVEL1 = 104;
constexpr Rgb SELECTED = {246, 246, 105};
constexpr Rgb LAST_MOVE = {220, 225, 118};
constexpr Rgb WHITE_PIECE = {255, 255, 255};
constexpr DWORD ANSWER_TIMEOUT_MS = 20000;  // a busy program must still answer within this

int envNumber(const wchar_t* name, int fallback) {
    const int n = _wtoi(envText(name).c_str());
    return n > 0 ? n : fallback;
}

// The screen cell (column, row) that shows square s.
RECT cellOf(int s, bool flipped) {
    const int cell = flipped ? 63 - s : s;
    const int col = cell % 8, row = cell / 8;
    return {BOARD_X + CELL * col, BOARD_Y + CELL * row, BOARD_X + CELL * (col + 1), BOARD_Y + CELL * (row + 1)};
}

// The fill colour of a cell, read near its top left corner, where no glyph
// and no marker reaches.
Rgb fillAt(const Image& img, RECT cell) { return img.at(cell.left + 2, cell.top + 2); }

bool hasPixel(const Image& img, RECT r, Rgb c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (img.at(x, y) == c) return true;
    return false;
}

struct Figures {
    int actions = 0, clicks = 0, doubleClicks = 0, buttonClicks = 0, commands = 0, otherIds = 0;
    int boxes = 0, yes = 0, no = 0, ok = 0, games = 0, gameMoves = 0;
    DWORD slowestAnswerMs = 0;
};

class ClickStorm : public ::testing::Test {
protected:
    void SetUp() override {
        app = startApp();
        ASSERT_NE(app.hwnd, nullptr) << "velkaris.exe did not show its window";
        RECT client;
        GetClientRect(app.hwnd, &client);
        width = client.right;
        height = client.bottom;
        for (const Child& c : children(app.hwnd)) buttons.push_back(c.hwnd);
        ASSERT_EQ(buttons.size(), 7u);
    }
    void TearDown() override { stopApp(app); }

    // alive checks that the process runs and its window answers a message
    // within the timeout; it keeps the slowest answer.
    ::testing::AssertionResult alive() {
        if (WaitForSingleObject(app.process.hProcess, 0) == WAIT_OBJECT_0)
            return ::testing::AssertionFailure() << "the program has ended";
        if (!IsWindow(app.hwnd)) return ::testing::AssertionFailure() << "the main window is gone";
        const DWORD start = GetTickCount();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(app.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ANSWER_TIMEOUT_MS, &result))
            return ::testing::AssertionFailure() << "the window does not answer";
        const DWORD took = GetTickCount() - start;
        if (took > f.slowestAnswerMs) f.slowestAnswerMs = took;
        return ::testing::AssertionSuccess();
    }

    // answerBoxes answers every message box that turns up within waitMs (and
    // any that follows it) with one of its buttons at random; it returns the
    // text of the last box answered.
    std::wstring answerBoxes(DWORD waitMs) {
        std::wstring last;
        for (HWND box; (box = findMessageBox(app.hwnd, waitMs)) != nullptr; waitMs = 200) {
            for (const Child& c : children(box))
                if (c.cls == L"Static" && !c.text.empty()) last = c.text;
            std::vector<int> ids;
            for (const int id : {IDYES, IDNO, IDOK})
                if (GetDlgItem(box, id)) ids.push_back(id);
            if (ids.empty()) {
                ADD_FAILURE() << "a message box without Yes, No or OK";
                return last;
            }
            const int id = ids[static_cast<size_t>(rng.below(static_cast<int>(ids.size())))];
            HWND button = GetDlgItem(box, id);
            clickChild(button);
            for (int i = 0; i < 300 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
            if (IsWindow(box) && IsWindowVisible(box)) {
                // The click went astray (say, under a burst's late input): press it.
                PostMessageW(button, BM_CLICK, 0, 0);
                for (int i = 0; i < 500 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
            }
            if (IsWindow(box) && IsWindowVisible(box)) {
                ADD_FAILURE() << "a message box does not close";
                return last;
            }
            ++f.boxes;
            (id == IDYES ? f.yes : id == IDNO ? f.no : f.ok)++;
            EXPECT_TRUE(alive()) << "after a message box";
        }
        return last;
    }

    void click(int x, int y) {
        if (clickAt(app.hwnd, x, y)) ++f.clicks;
    }

    void postCommand() {
        static const int nearIds[] = {100, 101, 102, 103, 104, 105, 106, 107, 108};
        int id = nearIds[rng.below(9)];
        if (rng.chance(25)) id = rng.below(0x10000);
        if (id < 100 || id > 108) ++f.otherIds;
        const WORD code = static_cast<WORD>(rng.chance(70) ? BN_CLICKED : rng.below(0x10000));
        const LPARAM control = rng.chance(70) ? 0 : static_cast<LPARAM>(rng.next() & 0xFFFFFF);
        PostMessageW(app.hwnd, WM_COMMAND, MAKEWPARAM(id, code), control);
        ++f.commands;
    }

    // randomAction: one click, double click, button press or command.
    void randomAction() {
        ++f.actions;
        const int r = rng.below(100);
        if (r < 40) {
            click(BOARD_X + rng.below(8 * CELL), BOARD_Y + rng.below(8 * CELL));
        } else if (r < 55) {
            click(rng.below(width), rng.below(height));
        } else if (r < 62) {
            const int x = rng.below(width), y = rng.below(height);
            click(x, y);
            click(x, y);
            ++f.doubleClicks;
        } else if (r < 70) {
            // Not the online buttons too often: each one starts the browser.
            const int b = rng.below(rng.chance(70) ? 5 : 7);
            if (clickChild(buttons[static_cast<size_t>(b)])) ++f.buttonClicks;
        } else if (r < 80) {
            // A piece and then a destination, so that moves are played.
            click(BOARD_X + rng.below(8 * CELL), BOARD_Y + 5 * CELL + rng.below(3 * CELL));
            click(BOARD_X + rng.below(8 * CELL), BOARD_Y + rng.below(8 * CELL));
        } else {
            postCommand();
        }
    }

    // storm runs n random actions in bursts of one to eight, answering the
    // boxes and checking the program between bursts.
    void storm(int n) {
        for (int done = 0; done < n && !HasFailure();) {
            for (int k = 1 + rng.below(8); k > 0 && done < n; --k, ++done) randomAction();
            Sleep(static_cast<DWORD>(rng.below(30)));
            answerBoxes(20);
            ASSERT_TRUE(alive()) << "after " << f.actions << " actions";
        }
        waitIdle(app.hwnd);
        answerBoxes(500);
        ASSERT_TRUE(alive());
    }

    // freshGameFlipped starts a new game at level 1 and tells from the
    // picture whether the board is flipped: unflipped, the cell of e1 holds
    // the White king, drawn in pure white.
    bool freshGameFlipped() {
        PostMessageW(app.hwnd, WM_COMMAND, ID_LEVEL1, 0);
        clickChild(buttons[0]);
        waitIdle(app.hwnd);
        const Image img = capture(app.hwnd);
        return !hasPixel(img, cellOf(SQ_E1, false), WHITE_PIECE);
    }

    // playGame plays one game at level 1 to its end (or 80 moves): random
    // legal White moves, a mate in one whenever there is one, clicked on the
    // screen and followed on a model; the model's bot reply must be the one
    // the window highlights, and the end must bring up its box.
    void playGame() {
        const bool flipped = freshGameFlipped();
        Pos pos;
        initPos(pos);
        for (int move = 0; move < 80 && !HasFailure(); ++move) {
            const MoveList legal = genLegal(pos);
            Move m = legal[rng.below(legal.size())];
            for (const Move& c : legal)
                if (!hasLegalMove(applyMove(pos, c))) m = c;
            const RECT from = cellOf(m.from, flipped), to = cellOf(m.to, flipped);
            // Each click is handled before the next: the cursor moves on.
            click(from.left + 8 + rng.below(CELL - 16), from.top + 8 + rng.below(CELL - 16));
            waitIdle(app.hwnd);
            click(to.left + 8 + rng.below(CELL - 16), to.top + 8 + rng.below(CELL - 16));
            ++f.gameMoves;
            pos = applyMove(pos, m);
            bool over = !hasLegalMove(pos);
            Move reply{};
            if (!over) {
                reply = chooseBotMove(pos, 1);
                pos = applyMove(pos, reply);
                over = !hasLegalMove(pos);
            }
            if (over) {
                // While the box is up: clicks on the window it disables, and
                // commands posted past it, which its own loop dispatches.
                if (findMessageBox(app.hwnd, ANSWER_TIMEOUT_MS)) {
                    for (int k = rng.below(6); k > 0; --k) {
                        if (rng.chance(50))
                            click(BOARD_X + rng.below(8 * CELL), BOARD_Y + rng.below(8 * CELL));
                        else
                            postCommand();
                    }
                    EXPECT_TRUE(alive()) << "with a message box up";
                }
                const std::wstring text = answerBoxes(ANSWER_TIMEOUT_MS);
                EXPECT_FALSE(text.empty()) << "the game ended without a box";
                ++f.games;
                break;
            }
            waitIdle(app.hwnd);
            const Image img = capture(app.hwnd);
            ASSERT_EQ(fillAt(img, cellOf(reply.from, flipped)), LAST_MOVE) << "move " << move << ": the window is "
                                                                           << "not showing the model's bot reply";
            ASSERT_EQ(fillAt(img, cellOf(reply.to, flipped)), LAST_MOVE) << "move " << move;
        }
        waitIdle(app.hwnd);
        answerBoxes(200);
    }

    App app;
    std::vector<HWND> buttons;
    int width = 0, height = 0;
    Rng rng{static_cast<std::uint64_t>(envNumber(L"VELKARIS_STORM_SEED", 7))};
    Figures f;
};

TEST_F(ClickStorm, ProgramSurvivesAndStillAnswers) {
    const int actions = envNumber(L"VELKARIS_STORM_ACTIONS", 600);
    storm(actions / 2);
    playGame();
    storm(actions - actions / 2);
    playGame();
    ASSERT_FALSE(HasFailure());

    // Still painting: a fresh game, a selected pawn, then the new-game button
    // again clears the selection colour.
    const bool flipped = freshGameFlipped();
    const RECT e2 = cellOf(SQ_E1 - 8, flipped);
    EXPECT_NE(fillAt(capture(app.hwnd), e2), SELECTED);
    click(e2.left + CELL / 2, e2.top + CELL / 2);
    waitIdle(app.hwnd);
    EXPECT_EQ(fillAt(capture(app.hwnd), e2), SELECTED) << "a click on e2 does not show the selection";
    clickChild(buttons[0]);
    waitIdle(app.hwnd);
    EXPECT_NE(fillAt(capture(app.hwnd), e2), SELECTED) << "a new game does not clear the selection";
    EXPECT_TRUE(alive());

    std::printf(
        "click storm: %d random actions: %d real clicks (%d double clicks, %d button clicks), %d commands "
        "posted (%d with ids outside 100..108); %d games played to the end in %d moves; %d message boxes "
        "answered (%d Yes, %d No, %d OK); slowest answer to a message %lu ms\n",
        f.actions, f.clicks, f.doubleClicks, f.buttonClicks, f.commands, f.otherIds, f.games, f.gameMoves, f.boxes,
        f.yes, f.no, f.ok, static_cast<unsigned long>(f.slowestAnswerMs));
    EXPECT_GE(f.boxes, 1) << "no message box was met";

    PostMessageW(app.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitExit(app, 20000), 0u) << "the program did not end with exit code 0";
}

}  // namespace
