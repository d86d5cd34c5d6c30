// end.cpp: checkEnd, the end-of-game test with its result box and the
// rematch offer after a mate.
#include "game/game.h"

#include "core/rules.h"

namespace {

const char16_t* const BOX_CAPTION = u"Velkaris";
const char16_t* const BOX_WON = u"Вы выиграли! Мат.\nСыграть реванш?";
const char16_t* const BOX_LOST = u"Вы проиграли (Мат).\nСыграть реванш?";
const char16_t* const BOX_STALEMATE = u"Ничья (Пат).";

// showResult marks the window for painting and opens the result box. The box
// runs its own message loop, which then paints the final position and the
// result behind it: without the mark the window would keep showing the
// position before the last move (and "Бот думает...") until the box closed.
bool showResult(WindowHandle hwnd, const char16_t* text, unsigned buttons) {
    platformRepaint(hwnd);
    return platformMessageBox(hwnd, text, BOX_CAPTION, buttons | BOX_ICONINFORMATION);
}

}  // namespace

// checkEnd refreshes gLegal for the side to move and, when that side has no
// legal move, ends the game: the result goes into the status line and the
// window is marked for painting before the box opens, so the box is shown
// over the final position. Only a Yes to the rematch question after a mate
// starts a new game; the caller repaints after the box has closed.
void checkEnd(WindowHandle hwnd) {
    gLegal = genLegal(gPos);
    if (!gLegal.empty()) return;

    gGameOver = true;
    const int side = gPos.side;
    const int king = findKing(gPos, side);
    if (king >= 0 && !isAttacked(gPos, king, -side)) {
        gStatus = TEXT_STALEMATE;
        showResult(hwnd, BOX_STALEMATE, BOX_OK);
        return;
    }

    // Mate; a side without a king counts as mated.
    const bool playerWon = side == BLACK;
    gStatus = playerWon ? TEXT_WON : TEXT_LOST;
    if (showResult(hwnd, playerWon ? BOX_WON : BOX_LOST, BOX_YESNO)) newGame();
}
