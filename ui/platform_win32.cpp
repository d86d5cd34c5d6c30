// platform_win32.cpp: the game's platform operations, done with Win32 calls.
#include "ui/ui.h"  // <windows.h>, which <shellapi.h> needs first

#include <shellapi.h>

#include "game/platform.h"

// Styles reach MessageBoxW unconverted, so a differing value must stop the build.
static_assert(BOX_OK == MB_OK && BOX_YESNO == MB_YESNO && BOX_ICONINFORMATION == MB_ICONINFORMATION,
              "the box styles are the MB_ flags");

// True only for Yes: an OK box, a No and a failed call (0) all give false.
bool platformMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, unsigned style) {
    return MessageBoxW(static_cast<HWND>(owner), wide(text), wide(caption), style) == IDYES;
}

// Only marks the client area stale; repeated calls merge into one later WM_PAINT.
void platformRepaint(WindowHandle window) { InvalidateRect(static_cast<HWND>(window), nullptr, FALSE); }

// Paints before returning, but only if an area is already invalid, so platformRepaint goes first.
void platformUpdateNow(WindowHandle window) { UpdateWindow(static_cast<HWND>(window)); }

void platformOpenUrl(const char16_t* url) {
    ShellExecuteW(nullptr, L"open", wide(url), nullptr, nullptr, SW_SHOWNORMAL);
}

void platformCreateButton(WindowHandle parent, int id, const char16_t* caption, int x, int y, int width, int height) {
    // For a child window the menu argument carries its id, which WM_COMMAND returns in wParam's
    // low word.
    CreateWindowExW(0, L"BUTTON", wide(caption), WS_CHILD | WS_VISIBLE, x, y, width, height, static_cast<HWND>(parent),
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}
