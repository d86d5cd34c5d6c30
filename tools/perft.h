// perft.h: leaf counts of the legal move tree, the standard check of a move
// generator. Counted through genLegal itself, the function that the bot and
// the game use, and at the last ply through its counter countLegal.
#pragma once

#include <cstdint>

#include "core/chess.h"
#include "core/rules.h"

// A move generator: genLegal, or the literal reference in the benchmarks.
using Generator = MoveList (*)(const Pos&);

// LeafCount<GEN>::of returns the length of GEN's list of p, counted without
// the list where the generator has a counter of its own: genLegal's is
// countLegal.
template <Generator GEN>
struct LeafCount {
    static int of(const Pos& p) { return GEN(p).size(); }
};
template <>
struct LeafCount<genLegal> {
    static int of(const Pos& p) { return countLegal(p); }
};

// perftWith returns the number of leaves of GEN's move tree of p to depth
// plies: 1 at depth 0; at depth 1 the length of GEN's list, which is counted
// without playing its moves (bulk counting at the last ply), and for genLegal
// without listing them.
template <Generator GEN>
std::uint64_t perftWith(const Pos& p, int depth) {
    if (depth <= 0) return 1;
    if (depth == 1) return static_cast<std::uint64_t>(LeafCount<GEN>::of(p));
    const MoveList moves = GEN(p);
    std::uint64_t n = 0;
    for (const Move& m : moves) n += perftWith<GEN>(applyMove(p, m), depth - 1);
    return n;
}

// perft is perftWith<genLegal>.
std::uint64_t perft(const Pos& p, int depth);
