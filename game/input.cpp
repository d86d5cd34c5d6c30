// input.cpp: onBoardClick, the board click that selects a piece or plays the
// player's move, and then, in the same handling, the bot's reply.
#include "game/game.h"

#include "bot/bot.h"
#include "core/rules.h"
#include "game/geometry.h"

// onBoardClick handles a left click at client pixel (x, y), each read as an
// unsigned 16-bit number. Clicks are ignored, without a repaint, while the
// game is over, when White is not to move and off the board. A click that
// plays White's move ends with White to move again or with the game over.
void onBoardClick(WindowHandle hwnd, int x, int y) {
    if (gGameOver || gPos.side != WHITE) return;
    const int sq = squareAtPixel(x, y, gFlipped);
    if (sq < 0) return;

    // The first entry of gLegal from the selected square to sq, if any.
    const Move* match = gSelected >= 0 ? gLegal.find(gSelected, sq) : nullptr;
    if (!match) {
        // A White piece becomes the selection, with or without legal moves;
        // anything else clears it.
        gSelected = gPos.board[sq] > 0 ? sq : -1;
        platformRepaint(hwnd);
        return;
    }

    // The player's move, on the screen before the bot starts thinking.
    const Move move = *match;
    gPos = applyMove(gPos, move);
    gLastTo = sq;
    gSelected = -1;
    gLastFrom = move.from;
    gStatus = TEXT_THINKING;
    platformRepaint(hwnd);
    platformUpdateNow(hwnd);

    checkEnd(hwnd);
    // Over, or a rematch has already set up a fresh game with White to move.
    if (gGameOver || gPos.side != BLACK) {
        platformRepaint(hwnd);
        return;
    }

    // The bot's reply.
    const Move reply = chooseBotMove(gPos, gBotLevel);
    gPos = applyMove(gPos, reply);
    gLastFrom = reply.from;
    gLastTo = reply.to;
    gStatus = inCheck(gPos, WHITE) ? TEXT_CHECK_YOUR_MOVE : TEXT_YOUR_MOVE;
    checkEnd(hwnd);
    platformRepaint(hwnd);
}
