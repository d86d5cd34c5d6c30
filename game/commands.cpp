// commands.cpp: the seven command buttons, their creation and their commands.
#include "game/game.h"

// The build's web addresses (narrow literals, made UTF-16 here).
const char16_t* const URL_RU = u"" VELKARIS_URL_RU;
const char16_t* const URL_EU = u"" VELKARIS_URL_EU;

// In creation order, top to bottom, 190 pixels wide at x = 544, 16 pixels
// right of the board; the gaps (8, 20, 6, 6, 32, 8) make three groups:
// game, strength, online.
const ButtonDef BUTTONS[7] = {
    {ID_NEW_GAME, u"Новая партия / Реванш", 544, 46, 190, 34},
    {ID_FLIP, u"Перевернуть доску", 544, 88, 190, 32},
    {ID_BOT_NOVICE, u"Бот: Новичок (400)", 544, 140, 190, 32},
    {ID_BOT_AMATEUR, u"Бот: Любитель (1000)", 544, 178, 190, 32},
    {ID_BOT_MASTER, u"Бот: Мастер (1600)", 544, 216, 190, 32},
    {ID_ONLINE_RU, u"Онлайн (RU Сервер)", 544, 280, 190, 34},
    {ID_ONLINE_EU, u"Онлайн (EU Сервер)", 544, 322, 190, 34},
};

void createButtons(WindowHandle hwnd) {
    for (const ButtonDef& b : BUTTONS) platformCreateButton(hwnd, b.id, b.caption, b.x, b.y, b.width, b.height);
}

// onCommand carries out the command of a button id; other ids do nothing.
// The level buttons change only the level and the status line, in play or
// after the end; the online buttons change nothing in the game.
void onCommand(WindowHandle hwnd, unsigned id) {
    switch (id) {
    case ID_NEW_GAME:
        newGame();
        platformRepaint(hwnd);
        break;
    case ID_FLIP:
        gFlipped = !gFlipped;
        platformRepaint(hwnd);
        break;
    case ID_BOT_NOVICE:
    case ID_BOT_AMATEUR:
    case ID_BOT_MASTER:
        gBotLevel = static_cast<int>(id) - ID_BOT_NOVICE;
        gStatus = TEXT_LEVEL[gBotLevel];
        platformRepaint(hwnd);
        break;
    case ID_ONLINE_RU: platformOpenUrl(URL_RU); break;
    case ID_ONLINE_EU: platformOpenUrl(URL_EU); break;
    default: break;
    }
}
