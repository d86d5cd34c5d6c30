// paint.cpp: the painting of the main window. Every paint draws the whole
// client area from the game variables, straight into the window's DC.
#include "core/chess.h"
#include "game/game.h"
#include "game/geometry.h"
#include "ui/ui.h"

const char16_t* const PIECE_GLYPH[13] = {
    u"\u265A", u"\u265B", u"\u265C", u"\u265D", u"\u265E", u"\u265F",  // Black king .. pawn (filled)
    u"",                                                               // empty
    u"\u2659", u"\u2658", u"\u2657", u"\u2656", u"\u2655", u"\u2654",  // White pawn .. king (outlined)
};

namespace {

// Colours, as 0x00BBGGRR values.
constexpr COLORREF BACKGROUND_COLOR = RGB(15, 22, 27);
constexpr COLORREF STATUS_COLOR = RGB(124, 212, 174);
constexpr COLORREF LIGHT_COLOR = RGB(230, 238, 242);      // board row + file even (a8, h1)
constexpr COLORREF DARK_COLOR = RGB(84, 125, 122);        // board row + file odd (a1, h8)
constexpr COLORREF LAST_MOVE_COLOR = RGB(220, 225, 118);  // both squares of the last move
constexpr COLORREF SELECTED_COLOR = RGB(246, 246, 105);   // wins over the last-move colour
constexpr COLORREF MARKER_COLOR = RGB(40, 60, 55);        // fill of a destination marker
constexpr COLORREF BLACK_PIECE_COLOR = RGB(18, 18, 18);
constexpr COLORREF SHADOW_COLOR = RGB(20, 20, 20);  // a White piece's copy, 1 px right and down
constexpr COLORREF WHITE_PIECE_COLOR = RGB(255, 255, 255);
static_assert(BACKGROUND_COLOR == 0x001B160F && LIGHT_COLOR == 0x00F2EEE6 && MARKER_COLOR == 0x00373C28,
              "colours are 0x00BBGGRR");

constexpr RECT STATUS_RECT = {16, 12, 540, 40};
constexpr int MARKER_INSET = 22;  // a circle 20 px across in the middle of a 64 px square

// makeFont creates one of the two fonts of the paint: height in pixels of
// the cell, ClearType, default everything else.
HFONT makeFont(int height, int weight, const wchar_t* face) {
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
}

// fillSolid fills r with a solid colour through a brush of its own.
void fillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// squareColor returns the fill of board square s: its own colour, the
// last-move colour over it, the selected colour over both.
COLORREF squareColor(int s) {
    COLORREF color = (rowOf(s) + colOf(s)) % 2 == 0 ? LIGHT_COLOR : DARK_COLOR;
    if (s == gLastFrom || s == gLastTo) color = LAST_MOVE_COLOR;
    if (s == gSelected) color = SELECTED_COLOR;
    return color;
}

// drawMarker draws the destination marker in cell r, outlined with the
// DC's default pen.
void drawMarker(HDC dc, const RECT& r) {
    HBRUSH brush = CreateSolidBrush(MARKER_COLOR);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, r.left + MARKER_INSET, r.top + MARKER_INSET, r.right - MARKER_INSET, r.bottom - MARKER_INSET);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// drawPiece draws the glyph of piece code piece in cell r with the piece
// font; a White piece gets a dark copy one pixel right and down first.
void drawPiece(HDC dc, RECT r, int piece, HFONT pieceFont) {
    constexpr UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const unsigned index = static_cast<unsigned char>(piece + 6);
    const wchar_t* glyph = wide(index <= 12 ? PIECE_GLYPH[index] : u"");
    SelectObject(dc, pieceFont);
    if (piece < 0) {
        SetTextColor(dc, BLACK_PIECE_COLOR);
        DrawTextW(dc, glyph, -1, &r, flags);
    } else {
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, SHADOW_COLOR);
        DrawTextW(dc, glyph, -1, &shadow, flags);
        SetTextColor(dc, WHITE_PIECE_COLOR);
        DrawTextW(dc, glyph, -1, &r, flags);
    }
}

}  // namespace

void paintWindow(HDC dc, const RECT& client) {
    fillSolid(dc, client, BACKGROUND_COLOR);

    HFONT pieceFont = makeFont(46, FW_NORMAL, L"Segoe UI Symbol");
    HFONT statusFont = makeFont(18, FW_BOLD, L"Segoe UI");

    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, statusFont);
    SetTextColor(dc, STATUS_COLOR);
    RECT status = STATUS_RECT;
    DrawTextW(dc, wide(gStatus.c_str()), -1, &status, DT_SINGLELINE | DT_VCENTER);

    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int s = squareOfCell(r, c, gFlipped);
            const CellRect cell = cellRectOfSquare(s, gFlipped);
            const RECT rect = {cell.left, cell.top, cell.right, cell.bottom};
            fillSolid(dc, rect, squareColor(s));
            if (gSelected >= 0 && gLegal.find(gSelected, s)) drawMarker(dc, rect);
            if (gPos.board[s] != EMPTY) drawPiece(dc, rect, gPos.board[s], pieceFont);
        }
    }

    SelectObject(dc, oldFont);
    DeleteObject(pieceFont);
    DeleteObject(statusFont);
}

void onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    paintWindow(dc, client);
    EndPaint(hwnd, &ps);
}
