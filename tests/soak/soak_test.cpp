// soak_test.cpp: thousands of complete games through the game control, with
// the recording fake of the platform. White plays random legal moves by two
// clicks; between them land random extra events: clicks off the board, on
// Black pieces, on empty squares and on White pieces, double clicks, the
// seven buttons (new game, flips and level changes mid-game included) and
// command ids that are no button. Every message box is answered Yes or No
// at random. After every event the game must be in a state in which the
// program may wait for input, and what the event did must agree with the
// platform calls it made.
//
// VELKARIS_SOAK_PERCENT scales the number of games (default 100; 1000 for a
// long run, 5 under valgrind). The figures are printed at the end of each
// level's run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "core/rules.h"
#include "game/game.h"
#include "game/geometry.h"
#include "tests/support/fake_platform.h"
#include "tests/support/rng.h"

namespace {

// Any handle will do: the game only passes it on.
WindowHandle const WINDOW = reinterpret_cast<WindowHandle>(static_cast<std::uintptr_t>(0x5EED));

// Games per run at each starting level, at 100 percent, and White's moves
// per game before the game is abandoned with the new-game button: a random
// White is usually mated well before. Level 2 searches three plies per reply
// and is the slow one, so it gets fewer and shorter games.
constexpr int GAMES[3] = {1500, 500, 24};
constexpr int MOVE_CAP[3] = {80, 60, 30};

int percent() {
    const char* v = std::getenv("VELKARIS_SOAK_PERCENT");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 100;
}

struct Figures {
    long events = 0, clicks = 0, commands = 0, moves = 0, boxes = 0, rematches = 0;
    long won = 0, lost = 0, stalemates = 0, abandoned = 0;
};

// The variables that painting reads, as they are now.
struct Painted {
    Pos pos;
    GameText status;
    bool flipped;
    int selected, lastFrom, lastTo;
    MoveList legal;
    bool operator==(const Painted& o) const {
        return pos == o.pos && status == o.status && flipped == o.flipped && selected == o.selected &&
               lastFrom == o.lastFrom && lastTo == o.lastTo && legal == o.legal;
    }
};
Painted painted() { return {gPos, gStatus, gFlipped, gSelected, gLastFrom, gLastTo, gLegal}; }
Painted painted(const GameSnapshot& s) {
    return {s.pos, s.status, s.flipped, s.selected, s.lastFrom, s.lastTo, s.legal};
}

bool knownStatus(const GameText& s) {
    for (const char16_t* t : {TEXT_START, TEXT_NEW_GAME, TEXT_LEVEL[0], TEXT_LEVEL[1], TEXT_LEVEL[2], TEXT_THINKING,
                              TEXT_CHECK_YOUR_MOVE, TEXT_YOUR_MOVE, TEXT_WON, TEXT_LOST, TEXT_STALEMATE})
        if (s == t) return true;
    return false;
}

// waitingState checks what holds whenever the program waits for input.
::testing::AssertionResult waitingState() {
    if (!(gLegal == genLegal(gPos))) return ::testing::AssertionFailure() << "gLegal is not genLegal(gPos)";
    if (gSelected != -1 && (gSelected < 0 || gSelected > 63 || gPos.board[gSelected] <= 0))
        return ::testing::AssertionFailure() << "gSelected " << gSelected << " is not a White piece";
    if ((gLastFrom == -1) != (gLastTo == -1) || gLastFrom < -1 || gLastFrom > 63 || gLastTo < -1 || gLastTo > 63)
        return ::testing::AssertionFailure() << "last move " << gLastFrom << "-" << gLastTo;
    if (!gGameOver && gPos.side != WHITE) return ::testing::AssertionFailure() << "in play with Black to move";
    if (gGameOver != gLegal.empty())
        return ::testing::AssertionFailure() << "game over " << gGameOver << " with " << gLegal.size() << " moves";
    if (gBotLevel < 0 || gBotLevel > 2) return ::testing::AssertionFailure() << "level " << gBotLevel;
    if (!knownStatus(gStatus)) return ::testing::AssertionFailure() << "unknown status text";
    if (gGameOver && gStatus != TEXT_WON && gStatus != TEXT_LOST && gStatus != TEXT_STALEMATE &&
        gStatus != TEXT_LEVEL[0] && gStatus != TEXT_LEVEL[1] && gStatus != TEXT_LEVEL[2])
        return ::testing::AssertionFailure() << "game over without a result or level text";
    return ::testing::AssertionSuccess();
}

// repaintedAfterChange checks that an event that changed what the window
// shows asked for a repaint after its last forced update (the update paints
// at once; later changes need a request of their own).
::testing::AssertionResult repaintedAfterChange(const Painted& before) {
    Painted shown = before;
    bool requested = false;
    for (const PlatformCall& c : fake::calls()) {
        if (c.window != WINDOW && c.kind != CallKind::OpenUrl)
            return ::testing::AssertionFailure() << "a call named another window";
        if (c.kind == CallKind::UpdateNow) {
            shown = painted(c.game);
            requested = false;
        }
        if (c.kind == CallKind::Repaint) requested = true;
    }
    if (!requested && !(shown == painted())) return ::testing::AssertionFailure() << "changed without a repaint";
    return ::testing::AssertionSuccess();
}

// boxesAgree checks each message box against the state it was shown in:
// the game already over, the result in the status line, the text, caption
// and buttons of that result.
::testing::AssertionResult boxesAgree(Figures& f) {
    for (const PlatformCall& c : fake::calls()) {
        if (c.kind != CallKind::MessageBox) continue;
        ++f.boxes;
        const GameSnapshot& g = c.game;
        if (!g.gameOver || !g.legal.empty()) return ::testing::AssertionFailure() << "box while the game goes on";
        if (c.caption != u"Velkaris") return ::testing::AssertionFailure() << "box caption";
        const bool mated = inCheck(g.pos, g.pos.side);
        const GameText wantStatus = !mated ? TEXT_STALEMATE : g.pos.side == BLACK ? TEXT_WON : TEXT_LOST;
        const GameText wantText = !mated                ? u"Ничья (Пат)."
                                  : g.pos.side == BLACK ? u"Вы выиграли! Мат.\nСыграть реванш?"
                                                        : u"Вы проиграли (Мат).\nСыграть реванш?";
        if (g.status != wantStatus || c.text != wantText) return ::testing::AssertionFailure() << "box text";
        if (c.style != (mated ? BOX_YESNO | BOX_ICONINFORMATION : BOX_OK | BOX_ICONINFORMATION))
            return ::testing::AssertionFailure() << "box style " << c.style;
        if (!mated)
            ++f.stalemates;
        else if (g.pos.side == BLACK)
            ++f.won;
        else
            ++f.lost;
        if (mated && c.answer) ++f.rematches;
    }
    return ::testing::AssertionSuccess();
}

bool freshGame() {
    Pos start;
    initPos(start);
    return gPos == start && !gGameOver && gSelected == -1 && gLastFrom == -1 && gLastTo == -1 &&
           gStatus == TEXT_NEW_GAME;
}

class Soak {
public:
    Soak(std::uint64_t seed, int startLevel) : rng{seed}, level(startLevel) {}

    // game plays one game from the new-game button to its end (or the move
    // cap), with the extra events in between. False once a check failed.
    bool game() {
        command(ID_BOT_NOVICE + static_cast<unsigned>(level));
        command(ID_NEW_GAME);
        const int cap = MOVE_CAP[level];
        long movesBefore = f.moves, boxesBefore = f.boxes;
        while (!::testing::Test::HasFailure()) {
            if (f.boxes > boxesBefore) return true;  // ended: mate or stalemate (and maybe a rematch)
            if (f.moves - movesBefore >= cap) {
                ++f.abandoned;
                return true;
            }
            randomEvent();
        }
        return false;
    }

    // afterEnd: a few events on a finished game, which board clicks leave
    // alone, then the game is left for the next new game.
    void afterEnd() {
        for (int i = 0, n = rng.below(4); i < n && gGameOver && !::testing::Test::HasFailure(); ++i) {
            const Painted before = painted();
            click(rng.below(800), rng.below(640));
            EXPECT_TRUE(fake::calls().empty()) << "a click on a finished game reached the platform";
            EXPECT_TRUE(before == painted()) << "a click changed a finished game";
        }
    }

    Figures f;

private:
    Rng rng;
    int level;

    struct Pixel {
        int x, y;
    };
    // pixelIn returns any pixel of the cell that shows sq now.
    Pixel pixelIn(int sq) {
        const CellRect r = cellRectOfSquare(sq, gFlipped);
        return {r.left + rng.below(SQUARE_SIZE), r.top + rng.below(SQUARE_SIZE)};
    }

    // Every event runs through here: answers queued, calls cleared, then the
    // checks that hold after any event.
    template <class Event>
    void run(Event event) {
        if (fake::pendingAnswers() == 0) fake::answerNextBox(rng.chance(50));
        fake::clearCalls();
        const Painted before = painted();
        const bool overBefore = gGameOver;
        event();
        ++f.events;
        ASSERT_TRUE(waitingState()) << "after event " << f.events;
        ASSERT_TRUE(boxesAgree(f)) << "after event " << f.events;
        ASSERT_TRUE(repaintedAfterChange(before)) << "after event " << f.events;
        if (overBefore && gGameOver) {
            ASSERT_EQ(gPos, before.pos) << "a finished game's position changed";
        }
    }

    void click(int x, int y) {
        run([&] { onBoardClick(WINDOW, x, y); });
        ++f.clicks;
    }
    void clickSquare(int sq) {
        const auto p = pixelIn(sq);
        click(p.x, p.y);
    }
    void command(unsigned id) {
        run([&] { onCommand(WINDOW, id); });
        ++f.commands;
    }

    // pickWhiteMove: a move that leaves Black without a move when there is
    // one, so that White also wins and stalemates; otherwise a random legal
    // move, or now and then the capture of the dearest piece.
    Move pickWhiteMove() {
        const bool greedy = rng.chance(10);
        int best = -1, bestValue = 0;
        for (int i = 0; i < gLegal.size(); ++i) {
            const Move& m = gLegal[i];
            if (!hasLegalMove(applyMove(gPos, m))) return m;
            const int value = greedy ? PIECE_VAL[std::abs(gPos.board[m.to])] : 0;
            if (value > bestValue) {
                best = i;
                bestValue = value;
            }
        }
        return gLegal[best >= 0 ? best : rng.below(gLegal.size())];
    }

    // A legal White move, played by two clicks, checked against the
    // forced update and the bot's reply.
    void playMove() {
        const Move m = pickWhiteMove();
        const Pos before = gPos;
        clickSquare(m.from);
        ASSERT_EQ(gSelected, m.from);
        clickSquare(m.to);
        ++f.moves;
        const Pos mid = applyMove(before, m);
        const std::vector<PlatformCall> updates = fake::callsOf(CallKind::UpdateNow);
        ASSERT_EQ(updates.size(), 1u);
        ASSERT_EQ(updates[0].game.pos, mid);
        ASSERT_EQ(updates[0].game.status, TEXT_THINKING);
        const std::vector<PlatformCall> boxes = fake::callsOf(CallKind::MessageBox);
        ASSERT_LE(boxes.size(), 1u);
        const bool rematch = !boxes.empty() && boxes[0].answer && boxes[0].style == (BOX_YESNO | BOX_ICONINFORMATION);
        if (!boxes.empty() && boxes[0].game.pos == mid) {
            // The player's move ended the game: no reply.
            ASSERT_TRUE(rematch ? freshGame() : gPos == mid && gLastFrom == m.from && gLastTo == m.to);
            return;
        }
        // The bot replied with a legal move, which the last-move squares
        // show: now, or in the box that the reply brought up.
        const GameSnapshot now = takeSnapshot();
        const GameSnapshot& replied = boxes.empty() ? now : boxes[0].game;
        const MoveList replies = genLegal(mid);
        const Move* reply = replies.find(replied.lastFrom, replied.lastTo);
        ASSERT_NE(reply, nullptr) << "the last move is no legal reply";
        ASSERT_EQ(replied.pos, applyMove(mid, *reply));
        if (rematch) {
            ASSERT_TRUE(freshGame());
        } else {
            ASSERT_EQ(gPos, replied.pos);
        }
        if (boxes.empty()) {
            ASSERT_EQ(gStatus, inCheck(gPos, WHITE) ? TEXT_CHECK_YOUR_MOVE : TEXT_YOUR_MOVE);
        }
    }

    void clickWhere(bool (*fits)(int code)) {
        std::vector<int> squares;
        for (int s = 0; s < 64; ++s)
            if (fits(gPos.board[s])) squares.push_back(s);
        if (!squares.empty())
            clickSquare(squares[static_cast<std::size_t>(rng.below(static_cast<int>(squares.size())))]);
    }

    // clickOffBoard: the pixels just outside each edge, the button column,
    // the status line, and anything a 16-bit coordinate can hold.
    void clickOffBoard() {
        const Painted before = painted();
        const bool over = gGameOver;
        switch (rng.below(6)) {
        case 0: click(BOARD_LEFT - 1 - rng.below(BOARD_LEFT), BOARD_TOP + rng.below(8 * SQUARE_SIZE)); break;
        case 1: click(BOARD_LEFT + 8 * SQUARE_SIZE + rng.below(240), rng.below(610)); break;
        case 2: click(rng.below(760), BOARD_TOP - 1 - rng.below(BOARD_TOP)); break;
        case 3: click(rng.below(760), BOARD_TOP + 8 * SQUARE_SIZE + rng.below(60)); break;
        default: click(BOARD_LEFT + 8 * SQUARE_SIZE + rng.below(65536 - 528), rng.below(65536)); break;
        }
        EXPECT_TRUE(fake::calls().empty()) << "an off-board click reached the platform";
        EXPECT_TRUE(before == painted() && over == gGameOver) << "an off-board click changed the game";
    }

    void randomEvent() {
        const int r = rng.below(100);
        if (r < 55) {
            if (!gGameOver) playMove();
        } else if (r < 60) {
            clickWhere([](int code) { return code == 0; });
        } else if (r < 65) {
            clickWhere([](int code) { return code < 0; });
        } else if (r < 70) {
            clickWhere([](int code) { return code > 0; });
        } else if (r < 73) {
            if (gSelected >= 0) clickSquare(gSelected);
        } else if (r < 78) {
            // A double click is two single clicks on one pixel.
            const auto p = pixelIn(rng.below(64));
            click(p.x, p.y);
            click(p.x, p.y);
        } else if (r < 84) {
            clickOffBoard();
        } else if (r < 88) {
            command(ID_FLIP);
        } else if (r < 91) {
            // Level changes mid-game, to any level up to the one the game
            // started at (the same button again at level 0), so that the
            // slower levels stay with their own, fewer games.
            const int l = rng.below(level + 1);
            command(ID_BOT_NOVICE + static_cast<unsigned>(l));
        } else if (r < 93) {
            const Painted before = painted();
            command(rng.chance(50) ? ID_ONLINE_RU : ID_ONLINE_EU);
            EXPECT_EQ(fake::countOf(CallKind::OpenUrl), 1u);
            EXPECT_TRUE(before == painted()) << "an online button changed the game";
        } else if (r < 94) {
            command(ID_NEW_GAME);
            EXPECT_TRUE(freshGame());
        } else {
            // Ids that are no button: do nothing, call nothing.
            static const unsigned others[] = {0, 1, 100, 108, 109, 200, 0xFFFF, 0x10065, 0xFFFFFFFFu};
            const Painted before = painted();
            const bool over = gGameOver;
            const unsigned id = rng.chance(70) ? others[rng.below(9)] : static_cast<unsigned>(rng.next());
            if (id >= ID_NEW_GAME && id <= ID_ONLINE_EU) return;
            command(id);
            EXPECT_TRUE(fake::calls().empty()) << "command id " << id;
            EXPECT_TRUE(before == painted() && over == gGameOver) << "command id " << id;
        }
    }
};

// soak plays the level's games and prints its figures.
void soak(int level, std::uint64_t seed) {
    const int games = std::max(1, GAMES[level] * percent() / 100);
    // As at start-up, with a fixed seed instead of the clock.
    initPos(gPos);
    gLegal = genLegal(gPos);
    gStatus = TEXT_START;
    gGameOver = false;
    gFlipped = false;
    gSelected = gLastFrom = gLastTo = -1;
    gBotLevel = 1;
    std::srand(static_cast<unsigned>(seed));
    fake::reset();
    Soak s(seed, level);
    for (int g = 0; g < games; ++g) {
        SCOPED_TRACE(::testing::Message() << "level " << level << " game " << g);
        if (!s.game()) break;
        s.afterEnd();
    }
    const Figures& f = s.f;
    std::printf(
        "soak level %d: %d games (%ld won, %ld lost, %ld stalemates, %ld cut at %d moves), %ld events "
        "(%ld clicks, %ld commands), %ld White moves, %ld boxes, %ld rematches\n",
        level, games, f.won, f.lost, f.stalemates, f.abandoned, MOVE_CAP[level], f.events, f.clicks, f.commands,
        f.moves, f.boxes, f.rematches);
    // Most games must end on the board, or the soak misses the end of game.
    if (games >= 10) {
        EXPECT_GT(f.won + f.lost + f.stalemates, games / 2);
    }
    fake::reset();
}

}  // namespace

TEST(Soak, GamesStartedAtLevel0) { soak(0, 101); }
TEST(Soak, GamesStartedAtLevel1) { soak(1, 202); }
TEST(Soak, GamesStartedAtLevel2) { soak(2, 303); }
