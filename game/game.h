// game.h: the one running game. Its nine variables, the new-game reset, the
// end-of-game test, the board click that carries a whole turn and the
// command buttons. Everything runs on the GUI thread.
#pragma once

#include "bot/bot.h"
#include "core/chess.h"
#include "game/platform.h"
#include "game/text.h"

extern Pos gPos;          // the current position
extern MoveList gLegal;   // genLegal(gPos), whenever the program waits for input
extern GameText gStatus;  // the status line
extern bool gGameOver;    // the side to move has no legal move
extern bool gFlipped;     // the board is shown from Black's side
extern int gSelected;     // the selected square, or -1
extern int gLastFrom;     // origin of the last move played, or -1
extern int gLastTo;       // destination of the last move played, or -1
extern int gBotLevel;     // 0, 1 or 2

// The status texts.
extern const char16_t* const TEXT_START;  // initial status
extern const char16_t* const TEXT_NEW_GAME;
extern const char16_t* const TEXT_LEVEL[3];  // after each level button
extern const char16_t* const TEXT_THINKING;
extern const char16_t* const TEXT_CHECK_YOUR_MOVE;
extern const char16_t* const TEXT_YOUR_MOVE;
extern const char16_t* const TEXT_WON;
extern const char16_t* const TEXT_LOST;
extern const char16_t* const TEXT_STALEMATE;

// newGame starts a fresh game; orientation and level stay. No repaint.
void newGame();

// checkEnd refreshes gLegal and, when the side to move has no legal move,
// ends the game and tells the player (a rematch offer after a mate).
void checkEnd(WindowHandle hwnd);

// onBoardClick handles a left click at client pixel (x, y): selection, the
// player's move and the bot's reply.
void onBoardClick(WindowHandle hwnd, int x, int y);

// The command buttons.
constexpr int ID_NEW_GAME = 101;
constexpr int ID_FLIP = 102;
constexpr int ID_BOT_NOVICE = 103;
constexpr int ID_BOT_AMATEUR = 104;
constexpr int ID_BOT_MASTER = 105;
constexpr int ID_ONLINE_RU = 106;
constexpr int ID_ONLINE_EU = 107;
// The game's level buttons and texts are literal, one for each of the bot's
// levels.
static_assert(ID_BOT_MASTER - ID_BOT_NOVICE + 1 == LEVEL_COUNT, "one level button for each of the bot's levels");
static_assert(sizeof TEXT_LEVEL / sizeof TEXT_LEVEL[0] == LEVEL_COUNT, "one level text for each of the bot's levels");

struct ButtonDef {
    int id;
    const char16_t* caption;
    int x, y, width, height;
};
extern const ButtonDef BUTTONS[7];

// The two online-play addresses (settings of the build).
extern const char16_t* const URL_RU;
extern const char16_t* const URL_EU;

// createButtons creates the seven buttons, in table order.
void createButtons(WindowHandle hwnd);

// onCommand carries out a button's command; ids outside 101..107 do nothing.
void onCommand(WindowHandle hwnd, unsigned id);

// runGame is the program's run, as the entry point makes it: it seeds rand()
// with seed, sets up the game, opens the main window, shows it and runs the
// message loop. A window that cannot be made ends the run at once: there is
// nothing to show and no window whose destruction would end the loop. The
// exit code is 0 either way.
int runGame(unsigned seed);
