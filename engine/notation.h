// notation.h: the text forms of squares, moves and positions that the tools
// and the tests speak: square names ("e4"), long algebraic moves ("e2e4",
// castling as the king's move "e1g1", a promotion with its piece "a7a8q")
// and FEN, read with one-line error messages. Plain C++17, no platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/chess.h"

// squareName returns the chess name of square sq (0..63): "a8" for 0, "h1" for 63.
std::string squareName(int sq);

// parseSquare returns the index of a square name such as "e4", or -1 when
// the text is not exactly a file letter a-h and a rank digit 1-8.
int parseSquare(std::string_view name);

// moveText returns the long algebraic form of m: origin, destination and,
// when promo is set, the lower-case letter of the piece made ("a7a8q").
std::string moveText(const Move& m);

// movesText returns the moves of list in list order, separated by single
// spaces; an empty string for an empty list.
std::string movesText(const MoveList& list);

// parseMove reads long algebraic text ("e2e4", "a7a8q") into m. Returns
// false, leaving m alone, when the text is not of that form.
bool parseMove(std::string_view text, Move& m);

// readFen reads a FEN into pos: piece placement, side to move (w or b) and
// castling field (KQkq to bits 1, 2, 4, 8, or -), then optionally the
// en-passant field and the two move counters, which are checked for form
// and otherwise ignored. Any board content is accepted. On bad input it
// returns false, leaves pos alone and sets error to one line of printable
// ASCII that names what is wrong.
bool readFen(std::string_view fen, Pos& pos, std::string& error);

// writeFen returns the FEN of pos, with "-" for the en-passant field and
// the counters "0 1"; readFen(writeFen(p)) gives p back.
std::string writeFen(const Pos& pos);

// fenPos returns the position of a FEN that the caller knows to be good
// (tests' literals); on bad input it throws std::invalid_argument carrying
// readFen's message.
Pos fenPos(std::string_view fen);

// shownText returns text fit for a one-line message: printable ASCII as it
// is, any other byte as \xNN, cut to about 40 characters with "...".
std::string shownText(std::string_view text);

// quotedText returns shownText(text) in single quotes, as messages name input.
std::string quotedText(std::string_view text);

// splitFields returns the runs of text between blanks (space, tab, line
// feed, carriage return, vertical tab, form feed): the fields of a FEN, the
// tokens of a command line.
std::vector<std::string_view> splitFields(std::string_view text);
