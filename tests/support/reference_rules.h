// reference_rules.h: the literal, unoptimised reading of the move generator,
// the search and the bot's choice. Tests compare the real functions with
// these on every position they produce; the real ones may be faster, never
// different.
#pragma once

#include "core/chess.h"

// referenceGenLegal: every candidate applied to a copy and its king tested.
MoveList referenceGenLegal(const Pos& p);

// referenceAlphabeta: the full legal list generated at every node.
int referenceAlphabeta(const Pos& pos, int depth, int alpha, int beta);

// referenceChooseBotMove: the bot's choice, with the two random draws of
// level 0 given by the caller instead of taken from rand().
Move referenceChooseBotMove(const Pos& pos, int level, const int* draws);
