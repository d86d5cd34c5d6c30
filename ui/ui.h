// ui.h: the Windows program's own pieces, shared by its source files.
#pragma once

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
