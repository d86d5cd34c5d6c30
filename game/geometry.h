// geometry.h: the board's place in the client area and the mapping between
// pixels, screen cells and board squares, shared by painting and clicks.
#pragma once

constexpr int BOARD_LEFT = 16;   // x of the board's left edge
constexpr int BOARD_TOP = 46;    // y of the board's top edge
constexpr int SQUARE_SIZE = 64;  // width and height of one square

// The square shown in screen row r and screen column c (0..7 from the top
// left); flipped, the board is turned by half a turn, so s becomes 63 - s.
constexpr int squareOfCell(int r, int c, bool flipped) { return flipped ? 63 - (r * 8 + c) : r * 8 + c; }

// The square under client pixel (x, y), or -1 off the board.
constexpr int squareAtPixel(int x, int y, bool flipped) {
    if (x < BOARD_LEFT || x > BOARD_LEFT + 8 * SQUARE_SIZE - 1 || y < BOARD_TOP || y > BOARD_TOP + 8 * SQUARE_SIZE - 1)
        return -1;
    return squareOfCell((y - BOARD_TOP) / SQUARE_SIZE, (x - BOARD_LEFT) / SQUARE_SIZE, flipped);
}

// The rectangle (right and bottom exclusive) of the cell showing square s.
struct CellRect {
    int left, top, right, bottom;
};
constexpr CellRect cellRectOfSquare(int s, bool flipped) {
    const int cell = flipped ? 63 - s : s;
    const int left = BOARD_LEFT + SQUARE_SIZE * (cell & 7), top = BOARD_TOP + SQUARE_SIZE * (cell >> 3);
    return {left, top, left + SQUARE_SIZE, top + SQUARE_SIZE};
}
