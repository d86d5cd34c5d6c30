// rules.h: the literal, unoptimised reading of the move generator,
// the search and the bot's choice. Tests compare the real functions with
// these on every position they produce; the real ones may be faster, never
// different.
#pragma once

#include <cstdint>

#include "core/chess.h"

// referenceGenLegal: every candidate applied to a copy and its king tested.
MoveList referenceGenLegal(const Pos& p);

// referenceAlphabeta: the full legal list generated at every node. nodes,
// when given, counts one per call: pos and every position searched below.
int referenceAlphabeta(const Pos& pos, int depth, int alpha, int beta, std::int64_t* nodes = nullptr);

// referenceChooseBotMove: the bot's choice, with the two random draws of
// level 0 given by the caller instead of taken from rand(). nodes, when
// given, counts the positions that the candidates' searches visit.
Move referenceChooseBotMove(const Pos& pos, int level, const int* draws, std::int64_t* nodes = nullptr);

// referenceReplyNodes returns the number of positions searched by the
// literal choice at this level (level 0's searching half for level 0): every
// candidate in list order with a full window. The bot visits fewer.
std::int64_t referenceReplyNodes(const Pos& pos, int level);
