// rules.h: the rules core. Stateless functions over positions and moves:
// the initial position, the king scan, the attack test, move application
// and legal move generation.
#pragma once

#include "chess.h"

// initPos writes the initial position into p: White to move, all four rights.
void initPos(Pos& p);

// findKing returns the first square, in index order, holding side's king
// (code 6 * side), or -1 when side has no king on the board.
int findKing(const Pos& p, int side);

// isAttacked returns true when a piece of bySide attacks sq. Only the board
// is read; the content of sq itself never matters.
bool isAttacked(const Pos& p, int sq, int bySide);

// inCheck returns true when side's king is attacked by -side. A side without
// a king on the board counts as in check.
bool inCheck(const Pos& p, int side);

// applyMove returns the position after m: the piece moved (or promoted), the
// castling rook moved with the king, castling rights cleared, turn passed.
Pos applyMove(const Pos& p, Move m);

// genLegal returns the legal moves of the side to move, in the fixed order:
// by origin square, then in each piece's own generation order.
MoveList genLegal(const Pos& p);

// countLegal returns genLegal(p).size() without listing the moves: the same
// generator, adding up each piece's destinations.
int countLegal(const Pos& p);

// hasLegalMove returns !genLegal(p).empty(), stopping at the first legal move.
bool hasLegalMove(const Pos& p);
