// platform.h: everything the game control asks of the platform. ui/ defines
// these with Win32 calls; the tests link a recording fake instead. The game
// never includes a platform header itself.
#pragma once

// The main window, opaque to the game (an HWND on Windows).
using WindowHandle = void*;

// Message box styles, with the values of the Win32 MB_ flags.
constexpr unsigned BOX_OK = 0x0;
constexpr unsigned BOX_YESNO = 0x4;
constexpr unsigned BOX_ICONINFORMATION = 0x40;

// platformMessageBox shows a modal message box owned by owner and returns
// true when the answer was Yes.
bool platformMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, unsigned style);

// platformRepaint marks the whole client area for painting, without erasing.
void platformRepaint(WindowHandle window);

// platformUpdateNow paints what is marked at once, before returning.
void platformUpdateNow(WindowHandle window);

// platformOpenUrl asks the shell to "open" a web address (no owner window).
void platformOpenUrl(const char16_t* url);

// platformCreateButton creates a plain child push button of the window.
void platformCreateButton(WindowHandle parent, int id, const char16_t* caption, int x, int y, int width, int height);

// platformOpenMainWindow registers the main window's class and creates the
// window, whose creation makes the seven buttons (createButtons). It returns
// the window, or nullptr when the class could not be registered or the
// window could not be created.
WindowHandle platformOpenMainWindow();

// platformShowMainWindow shows the window with the show mode that the
// program was started with; the first paint comes through the message loop.
void platformShowMainWindow(WindowHandle window);

// platformRunMessageLoop runs the thread's message loop until the quit
// message, which the window's destruction posts.
void platformRunMessageLoop(WindowHandle window);
