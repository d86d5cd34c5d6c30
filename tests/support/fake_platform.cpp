// fake_platform.cpp: the recording fake of platform.h for the game tests.
#include "tests/support/fake_platform.h"

#include <gtest/gtest.h>
#include <deque>

#include "game/game.h"

namespace {

// Stands in for the platform during tests: each platform call is appended to one list with its
// arguments and a copy of the game variables, and the fake namespace lets a test read or clear
// that list. Message boxes take their answers from a queue that the test fills beforehand, first
// in, first out. This state is shared by the whole test process, so a test that needs a blank
// start calls reset first.
std::vector<PlatformCall> gCalls;
std::deque<bool> gAnswers;
bool gFailWindow = false;
int gWindow;  // its address is the fake's main window

// The reference points into gCalls and holds only until the next call is recorded or the list is
// cleared, so callers fill in their fields at once.
PlatformCall& record(CallKind kind, WindowHandle window) {
    PlatformCall c;
    c.kind = kind;
    c.window = window;
    c.game = takeSnapshot();
    gCalls.push_back(std::move(c));
    return gCalls.back();
}

}  // namespace

GameSnapshot takeSnapshot() {
    // The values are matched to GameSnapshot's members by position, so this order must follow the
    // struct; swapped ints would still compile.
    return {gPos, gLegal, gStatus, gGameOver, gFlipped, gSelected, gLastFrom, gLastTo, gBotLevel};
}

bool platformMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, unsigned style) {
    PlatformCall& c = record(CallKind::MessageBox, owner);
    c.text = text;
    c.caption = caption;
    c.style = style;
    if (gAnswers.empty()) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the box still needs an
        // answer and gets No.
        ADD_FAILURE() << "a message box appeared that the test did not script";
        c.answer = false;
    } else {
        c.answer = gAnswers.front();
        gAnswers.pop_front();
    }
    return c.answer;
}

void platformRepaint(WindowHandle window) { record(CallKind::Repaint, window); }

void platformUpdateNow(WindowHandle window) { record(CallKind::UpdateNow, window); }

void platformOpenUrl(const char16_t* url) { record(CallKind::OpenUrl, nullptr).text = url; }

void platformCreateButton(WindowHandle parent, int id, const char16_t* caption, int x, int y, int width, int height) {
    PlatformCall& c = record(CallKind::CreateButton, parent);
    c.text = caption;
    c.id = id;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
}

WindowHandle platformOpenMainWindow() {
    const WindowHandle window = gFailWindow ? nullptr : fake::WINDOW;
    // The failure holds for one call: the next one returns WINDOW again.
    gFailWindow = false;
    record(CallKind::OpenMainWindow, window);
    return window;
}

void platformShowMainWindow(WindowHandle window) { record(CallKind::ShowMainWindow, window); }

void platformRunMessageLoop(WindowHandle window) { record(CallKind::MessageLoop, window); }

namespace fake {

const WindowHandle WINDOW = &gWindow;

void reset() {
    gCalls.clear();
    gAnswers.clear();
    gFailWindow = false;
}

void failNextWindow() { gFailWindow = true; }

const std::vector<PlatformCall>& calls() { return gCalls; }

void clearCalls() { gCalls.clear(); }

std::vector<PlatformCall> callsOf(CallKind kind) {
    std::vector<PlatformCall> out;
    for (const PlatformCall& c : gCalls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::size_t countOf(CallKind kind) {
    std::size_t n = 0;
    for (const PlatformCall& c : gCalls) n += c.kind == kind;
    return n;
}

void answerNextBox(bool yes) { gAnswers.push_back(yes); }

std::size_t pendingAnswers() { return gAnswers.size(); }

}  // namespace fake
