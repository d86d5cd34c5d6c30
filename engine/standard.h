// standard.h: standard chess around the rules core, for the UCI engine. The
// core knows no en-passant capture and promotes only to a queen; the chess
// programs that drive the engine play full chess. StdPos adds the
// en-passant square to the core's Pos, standardMoves lists the legal moves
// of standard chess (the core's own, which are a subset, then the
// under-promotions and the en-passant captures) and playStandard plays one.
// Draw rules are left to the caller. Plain C++17, no platform.
#pragma once

#include <string>
#include <string_view>

#include "core/chess.h"

// StdPos: a position by standard rules. ep is the square that a pawn's
// two-square move just passed over (the en-passant target), or -1.
struct StdPos {
    Pos pos;
    int ep;
};

// startStd returns the initial position, White to move, no en-passant square.
StdPos startStd();

// readStdFen reads a FEN of standard chess into out. On top of readFen's
// checks it asks for exactly one king of each colour, no pawn on the first
// or last rank, the side not to move not in check, and an en-passant square
// that a pawn has just passed over (on the right rank for the side to
// move, with that pawn beyond it and the squares it crossed empty). On bad
// input it returns false, leaves out alone and sets error to one line.
bool readStdFen(std::string_view fen, StdPos& out, std::string& error);

// standardMoves returns the legal moves of standard chess: genLegal's list
// with each queen promotion followed by those to rook, bishop and knight,
// then the legal en-passant captures.
MoveList standardMoves(const StdPos& p);

// isEnPassant returns true when m is a pawn's capture onto p's en-passant square.
bool isEnPassant(const StdPos& p, const Move& m);

// playStandard returns the position after m, an entry of standardMoves(p):
// applyMove's, with the pawn taken en passant removed, and the en-passant
// square set after a pawn's two-square move.
StdPos playStandard(const StdPos& p, const Move& m);

// mirrored returns pos turned top to bottom with the colours swapped: every
// piece moves from square sq to sq ^ 56 and changes colour, the castling
// rights change sides and so does the side to move. The evaluation of the
// result is the negation of pos's.
Pos mirrored(const Pos& pos);

// mirroredMove returns m on the mirrored board (squares sq ^ 56).
Move mirroredMove(const Move& m);
