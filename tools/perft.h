// perft.h: leaf counts of the legal move tree, the standard check of a move
// generator. Counted through genLegal itself, the function that the bot and
// the game use.
#pragma once

#include <cstdint>

#include "core/chess.h"

// perft returns the number of leaves of the legal move tree of p to depth
// plies: 1 at depth 0; at depth 1 the length of genLegal's list, which is
// counted without playing its moves (bulk counting at the last ply).
std::uint64_t perft(const Pos& p, int depth);
