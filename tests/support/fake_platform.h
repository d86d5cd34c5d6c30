// fake_platform.h: a recording fake of the platform seam (game/platform.h).
// Every call is recorded in order with its arguments and a snapshot of the
// game variables at that moment, so a test can tell what the window would
// have painted. Message-box answers are scripted by the test; a box that was
// not scripted fails the test.
#pragma once

#include <cstddef>
#include <vector>

#include "core/chess.h"
#include "game/platform.h"
#include "game/text.h"

// What the nine game variables held when a platform call was made.
struct GameSnapshot {
    Pos pos;
    MoveList legal;
    GameText status;
    bool gameOver;
    bool flipped;
    int selected;
    int lastFrom;
    int lastTo;
    int botLevel;
};

// takeSnapshot copies the game variables as they are now.
GameSnapshot takeSnapshot();

enum class CallKind {
    MessageBox,
    Repaint,
    UpdateNow,
    OpenUrl,
    CreateButton,
    OpenMainWindow,
    ShowMainWindow,
    MessageLoop
};

// One recorded platform call. Only the fields of its kind are filled in.
struct PlatformCall {
    CallKind kind;
    WindowHandle window;                              // owner, window or parent; nullptr for OpenUrl; for
                                                      // OpenMainWindow the window returned
    GameText text;                                    // box text, button caption or web address
    GameText caption;                                 // box caption
    unsigned style = 0;                               // box style
    bool answer = false;                              // the box's scripted answer (true = Yes)
    int id = 0, x = 0, y = 0, width = 0, height = 0;  // button
    GameSnapshot game;
};

namespace fake {

// reset forgets the recorded calls and the scripted answers.
void reset();

// The calls recorded since the last reset or clearCalls.
const std::vector<PlatformCall>& calls();
void clearCalls();

// The recorded calls of one kind, in order.
std::vector<PlatformCall> callsOf(CallKind kind);
std::size_t countOf(CallKind kind);

// answerNextBox queues the answer of the next message box (true = Yes).
void answerNextBox(bool yes);

// The scripted answers that no box has taken yet.
std::size_t pendingAnswers();

// The window that platformOpenMainWindow returns: a handle of the fake's own
// (WINDOW) until failNextWindow, after which the next call returns nullptr,
// as when no window could be made; reset forgets it.
extern const WindowHandle WINDOW;
void failNextWindow();

}  // namespace fake
