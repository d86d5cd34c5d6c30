// ui.h: the Windows program's own pieces, shared by its source files.
#pragma once

// The build gives every Windows target these two (CMakeLists.txt): no min
// and max macros over std::min and std::max, and the lean <windows.h>.
#if !defined(NOMINMAX) || !defined(WIN32_LEAN_AND_MEAN)
#error "NOMINMAX and WIN32_LEAN_AND_MEAN must be defined for the Windows build"
#endif
#include <windows.h>

// The texts are char16_t; the wide calls take wchar_t, which on Windows is
// the same 16-bit code unit, so the text is handed over as it is.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be a UTF-16 code unit");
inline const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The glyph of each piece code + 6: filled symbols for Black, outlined ones
// for White, the empty string for an empty square.
extern const char16_t* const PIECE_GLYPH[13];

// onPaint answers WM_PAINT: it draws the whole client area from the game
// variables, between BeginPaint and EndPaint.
void onPaint(HWND hwnd);

// paintWindow draws the background, the status line and the board into dc.
void paintWindow(HDC dc, const RECT& client);
