// positions.h: the fixed suite of benchmark positions, shared by the bot and
// perft benchmarks (and by the bot's comparison tests). Every position has
// Black to move; most are busy middlegames with 30 or more legal moves.
#pragma once

#include "core/chess.h"

// The number of positions in the suite.
constexpr int BENCH_POSITION_COUNT = 24;

// The suite as FEN strings (the game has no en-passant capture and no
// counters, so those fields are "- 0 1").
extern const char* const BENCH_POSITIONS[BENCH_POSITION_COUNT];

// benchPos returns position index (0 .. BENCH_POSITION_COUNT - 1) of the suite.
Pos benchPos(int index);
