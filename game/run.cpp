// run.cpp: the program's run from start-up to the end of the message loop.
#include <cstdlib>

#include "core/rules.h"
#include "game/game.h"

int runGame(unsigned seed) {
    std::srand(seed);
    initPos(gPos);
    gLegal = genLegal(gPos);

    const WindowHandle window = platformOpenMainWindow();
    if (!window) return 0;
    platformShowMainWindow(window);
    platformRunMessageLoop(window);
    return 0;
}
