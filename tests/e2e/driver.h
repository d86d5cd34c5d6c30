// driver.h: drives velkaris.exe from outside, as a person would, from a
// Windows program of its own running under the same Wine: starts and stops
// it, finds its windows, clicks with real mouse input and reads its pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A colour as red, green, blue.
struct Rgb {
    int r, g, b;
};
inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }
std::string toString(Rgb c);

// A picture read back from a window or drawn for comparison, top row first;
// each pixel is 0x00RRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    Rgb at(int x, int y) const;
    // The part of the picture in [left, right) x [top, bottom).
    Image crop(int left, int top, int right, int bottom) const;
};
inline bool operator==(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.px == b.px;
}
inline bool operator!=(const Image& a, const Image& b) { return !(a == b); }
// The number of pixels in which a and b differ (all of them if the sizes do).
int countDifferences(const Image& a, const Image& b);

// A running velkaris.exe and its main window.
struct App {
    PROCESS_INFORMATION process = {};
    HWND hwnd = nullptr;
};

// envText returns an environment variable, or "" when it is not set.
std::wstring envText(const wchar_t* name);

// startApp starts the program (VELKARIS_EXE) with the given show mode, or
// the default start-up information when showMode is negative, and waits for
// its main window to be shown and painted. hwnd stays null on a timeout.
App startApp(int showMode = -1);

// waitExit waits for the program to end and returns its exit code, or
// STILL_ACTIVE after the timeout.
DWORD waitExit(App& app, DWORD timeoutMs);

// stopApp ends the program if it still runs and releases its handles.
void stopApp(App& app);

// Text and class of any window, read from outside.
std::wstring windowText(HWND hwnd);
std::wstring windowClass(HWND hwnd);

// A child window of the main window as seen from outside.
struct Child {
    HWND hwnd;
    std::wstring cls, text;
    int id;
    RECT rect;  // in the parent's client coordinates
    LONG style;
};
// children lists the direct children of parent in z order, which is the
// order of creation.
std::vector<Child> children(HWND parent);

// waitIdle returns once the program has handled everything sent to it, has
// no part of the window left to paint and the picture holds still.
void waitIdle(HWND hwnd);

// capture reads the window's client area from its device context.
Image capture(HWND hwnd);
// captureWindow reads the whole window, frame included.
Image captureWindow(HWND hwnd);

// clickAt presses and releases the left mouse button at client point (x, y)
// with real input: the pointer is put there, and once it stands there (a
// bounded wait, the thread of hwnd having caught up with its input) the
// button events are injected, with the key heldKey (VK_SHIFT, say) held
// down around them unless it is 0. It returns false if the pointer did not
// stay there.
bool clickAt(HWND hwnd, int x, int y, WORD heldKey = 0);
// clickChild clicks the middle of a child window (a button of the main
// window or of a message box).
bool clickChild(HWND child);

// pressAndSlideOff presses the left button in the middle of a child window,
// moves the pointer with the button held to client point (x, y) of hwnd and
// releases it there: a press that is no click.
bool pressAndSlideOff(HWND child, HWND hwnd, int x, int y);

// pressKeys presses the keys in order and releases them in reverse order,
// with real keyboard input.
bool pressKeys(std::initializer_list<WORD> keys);

// findMessageBox waits for a visible message box (#32770) owned by owner.
// With VELKARIS_E2E_POINTER_RACE=1 in the environment, finding one arms the
// pointer race: the next put of the pointer is undone at once from another
// thread, as a late pointer motion of the program's would undo it.
HWND findMessageBox(HWND owner, DWORD timeoutMs);

// pointerRaceForced tells whether the environment forces the pointer race;
// pointerRacesRun counts the puts of the pointer that the race undid.
bool pointerRaceForced();
int pointerRacesRun();

// drawReference draws with draw into a fresh 32-bit picture of the given
// size, as the program would draw into its window.
Image drawReference(int width, int height, const std::function<void(HDC)>& draw);

// writeBmp saves a picture as a 24-bit BMP file.
bool writeBmp(const Image& image, const std::wstring& path);
