// perft.h: leaf counts of the legal move tree, the standard check of a move
// generator. Counted through genLegal itself, the function that the bot and
// the game use.
#pragma once

#include <cstdint>

#include "core/chess.h"
#include "core/rules.h"

// A move generator: genLegal, or the literal reference in the benchmarks.
using Generator = MoveList (*)(const Pos&);

// perftWith returns the number of leaves of GEN's move tree of p to depth
// plies: 1 at depth 0; at depth 1 the length of GEN's list, which is counted
// without playing its moves (bulk counting at the last ply).
template <Generator GEN>
std::uint64_t perftWith(const Pos& p, int depth) {
    if (depth <= 0) return 1;
    const MoveList moves = GEN(p);
    if (depth == 1) return static_cast<std::uint64_t>(moves.size());
    std::uint64_t n = 0;
    for (const Move& m : moves) n += perftWith<GEN>(applyMove(p, m), depth - 1);
    return n;
}

// perft is perftWith<genLegal>.
std::uint64_t perft(const Pos& p, int depth);
