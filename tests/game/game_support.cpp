// game_support.cpp: the shared fixture and helpers of the game tests.
#include "tests/game/game_support.h"

#include <cstring>

#include "core/rules.h"

namespace {
// Only its address is used: it gives the tests a non-null handle to compare with.
int gWindowObject;
}
const WindowHandle MAIN_WINDOW = &gWindowObject;

void startUp() {
    // The position has to be set first, because the legal moves are generated from it.
    initPos(gPos);
    gLegal = genLegal(gPos);
    gStatus = TEXT_START;
    gGameOver = false;
    gFlipped = false;
    gSelected = -1;
    gLastFrom = -1;
    gLastTo = -1;
    gBotLevel = 1;
}

// Status, game-over flag, selection, last move, flip and level keep their values, so a test that
// needs them fresh sets them itself or calls startUp first.
void setPosition(const Pos& p) {
    gPos = p;
    gLegal = genLegal(gPos);
}

// Index 0 is a8 and 63 is h1: e2 gives (8 - 2) * 8 + 4 = 52. The name is not checked.
int sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

Pos posFromFen(const char* fen) {
    // Zeroed, so squares skipped by a digit stay empty and no castling right is set until its
    // letter is read.
    Pos p = {};
    const char* c = fen;
    int row = 0, col = 0;
    for (; *c && *c != ' '; ++c) {
        if (*c == '/') {
            ++row;
            col = 0;
        } else if (*c >= '1' && *c <= '8') {
            col += *c - '0';
        } else {
            // The index in this string is the piece code, with the space taking 0. The letter must
            // occur here, since strchr otherwise returns null.
            const char* types = " pnbrqk";
            const char lower = static_cast<char>(*c | 0x20);
            const int type = static_cast<int>(std::strchr(types, lower) - types);
            // Lower case is Black and negative: N stores 2, n stores -2.
            p.board[row * 8 + col++] = static_cast<std::int8_t>(lower == *c ? -type : type);
        }
    }
    if (*c == ' ') ++c;
    // Anything but b, even a missing field, gives White.
    p.side = *c == 'b' ? BLACK : WHITE;
    if (*c) ++c;
    for (; *c; ++c) {
        if (*c == 'K') p.castle |= CASTLE_WK;
        if (*c == 'Q') p.castle |= CASTLE_WQ;
        if (*c == 'k') p.castle |= CASTLE_BK;
        if (*c == 'q') p.castle |= CASTLE_BQ;
    }
    return p;
}

Pixel pixelOf(int s, bool flipped, int dx, int dy) {
    // Flipping turns the board by 180 degrees. The middle of e2, square 52, is at (304, 462);
    // flipped, it is cell 11 with its middle at (240, 142).
    const int cell = flipped ? 63 - s : s;
    return {16 + 64 * (cell % 8) + dx, 46 + 64 * (cell / 8) + dy};
}

void clickSquare(int s) {
    const Pixel p = pixelOf(s, gFlipped);
    onBoardClick(MAIN_WINDOW, p.x, p.y);
}

void playMove(int from, int to) {
    clickSquare(from);
    clickSquare(to);
}

::testing::AssertionResult invariantsHold() {
    if (!(gLegal == genLegal(gPos))) return ::testing::AssertionFailure() << "gLegal is not genLegal(gPos)";
    // The range is tested before the board is indexed, so a bad selection is reported instead of
    // read out of bounds.
    if (gSelected != -1 && (gSelected < 0 || gSelected > 63 || gPos.board[gSelected] <= 0))
        return ::testing::AssertionFailure() << "gSelected " << gSelected << " is no White piece";
    const bool noLast = gLastFrom == -1 && gLastTo == -1;
    const bool bothLast = gLastFrom >= 0 && gLastFrom < 64 && gLastTo >= 0 && gLastTo < 64;
    if (!noLast && !bothLast) return ::testing::AssertionFailure() << "last move " << gLastFrom << " to " << gLastTo;
    if (!gGameOver && gPos.side != WHITE) return ::testing::AssertionFailure() << "in play with Black to move";
    if (gGameOver != gLegal.empty())
        return ::testing::AssertionFailure() << "gGameOver " << gGameOver << " with " << gLegal.size() << " moves";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameGame(const GameSnapshot& a, const GameSnapshot& b) {
    if (a.pos != b.pos) return ::testing::AssertionFailure() << "the positions differ";
    if (!(a.legal == b.legal)) return ::testing::AssertionFailure() << "the legal lists differ";
    if (a.status != b.status) return ::testing::AssertionFailure() << "the status texts differ";
    if (a.gameOver != b.gameOver || a.flipped != b.flipped || a.selected != b.selected || a.lastFrom != b.lastFrom ||
        a.lastTo != b.lastTo || a.botLevel != b.botLevel)
        return ::testing::AssertionFailure() << "the flags, squares or level differ";
    return ::testing::AssertionSuccess();
}

void GameTest::SetUp() {
    fake::reset();
    startUp();
}

// A leftover answer means that a box the test expected did not open.
void GameTest::TearDown() { EXPECT_EQ(fake::pendingAnswers(), 0u) << "scripted box answers were left over"; }
