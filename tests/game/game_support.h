// game_support.h: what the game tests share. The fixture puts the game
// variables into their start-up state and empties the fake platform; the
// helpers click squares the way a player would and check the invariants
// that hold whenever the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include "core/chess.h"
#include "game/game.h"
#include "tests/support/fake_platform.h"

// The main window as the game sees it: any handle will do, as long as every
// call names it.
extern const WindowHandle MAIN_WINDOW;

// startUp sets the game variables as the program's start-up leaves them.
void startUp();

// setPosition makes p the game position, with its legal moves in gLegal.
void setPosition(const Pos& p);

// sq returns the index of a square named like "e2".
int sq(const char* name);

// posFromFen reads a board, side and castling field ("... w KQkq").
Pos posFromFen(const char* fen);

// A client pixel.
struct Pixel {
    int x, y;
};

// pixelOf returns a pixel of square s, (dx, dy) from the top left corner of
// its cell, with the board shown flipped or not.
Pixel pixelOf(int s, bool flipped, int dx = 32, int dy = 32);

// clickSquare clicks the middle of square s as the board is shown now.
void clickSquare(int s);

// playMove clicks the origin and then the destination square.
void playMove(int from, int to);

// invariantsHold checks what holds whenever the program waits for input:
// gLegal equals genLegal(gPos), gSelected is -1 or a White piece, the
// last-move squares are both -1 or both squares, White is to move unless the
// game is over, and the game is over exactly when there is no legal move.
::testing::AssertionResult invariantsHold();

// sameGame tells whether two snapshots of the game variables are equal.
::testing::AssertionResult sameGame(const GameSnapshot& a, const GameSnapshot& b);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
