// end.cpp: checkEnd, the end-of-game test with its result box and the
// rematch offer after a mate.
#include "game/game.h"

#include "core/rules.h"

namespace {

const char16_t* const BOX_CAPTION = u"Velkaris";
const char16_t* const BOX_WON = u"Вы выиграли! Мат.\nСыграть реванш?";
const char16_t* const BOX_LOST = u"Вы проиграли (Мат).\nСыграть реванш?";
const char16_t* const BOX_STALEMATE = u"Ничья (Пат).";

}  // namespace

// checkEnd refreshes gLegal for the side to move and, when that side has no
// legal move, ends the game: the result goes into the status line before the
// box opens, so a repaint while the box is up shows it. Only a Yes to the
// rematch question after a mate starts a new game. It never repaints.
void checkEnd(WindowHandle hwnd) {
    gLegal = genLegal(gPos);
    if (!gLegal.empty()) return;

    gGameOver = true;
    const int side = gPos.side;
    const int king = findKing(gPos, side);
    if (king >= 0 && !isAttacked(gPos, king, -side)) {
        gStatus = TEXT_STALEMATE;
        platformMessageBox(hwnd, BOX_STALEMATE, BOX_CAPTION, BOX_OK | BOX_ICONINFORMATION);
        return;
    }

    // Mate; a side without a king counts as mated.
    const bool playerWon = side == BLACK;
    gStatus = playerWon ? TEXT_WON : TEXT_LOST;
    if (platformMessageBox(hwnd, playerWon ? BOX_WON : BOX_LOST, BOX_CAPTION, BOX_YESNO | BOX_ICONINFORMATION))
        newGame();
}
