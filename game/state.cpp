// state.cpp: the nine game variables, the status texts and newGame.
#include "game/game.h"

#include "core/rules.h"

// Status texts. The dashes are U+2014; "Бот думает..." ends with three full
// stops, not an ellipsis character.
const char16_t* const TEXT_START = u"Ваш ход (Белые) — Офлайн-режим";
const char16_t* const TEXT_NEW_GAME = u"Новая партия — ваш ход (Белые)";
const char16_t* const TEXT_LEVEL[3] = {
    u"Уровень бота: Новичок (400)",
    u"Уровень бота: Любитель (1000)",
    u"Уровень бота: Мастер (1600)",
};
const char16_t* const TEXT_THINKING = u"Бот думает...";
const char16_t* const TEXT_CHECK_YOUR_MOVE = u"Шах! Ваш ход (Белые)";
const char16_t* const TEXT_YOUR_MOVE = u"Ваш ход (Белые)";
const char16_t* const TEXT_WON = u"Вы выиграли! (Мат)";
const char16_t* const TEXT_LOST = u"Вы проиграли (Мат)";
const char16_t* const TEXT_STALEMATE = u"Ничья (Пат)";

// gPos is all zero until start-up sets up the initial position; gLegal is
// empty until then. gStatus is defined before gLegal, so it is constructed
// first and destroyed last.
Pos gPos = {};
GameText gStatus = TEXT_START;
MoveList gLegal;
bool gGameOver = false;
bool gFlipped = false;
int gSelected = -1;
int gLastFrom = -1;
int gLastTo = -1;
int gBotLevel = 1;

void newGame() {
    initPos(gPos);
    gSelected = -1;
    gLastTo = -1;
    gLastFrom = -1;
    gGameOver = false;
    gLegal = genLegal(gPos);
    gStatus = TEXT_NEW_GAME;
}
