// perft.cpp: the leaf count of the legal move tree.
#include "tools/perft.h"

#include "core/rules.h"

std::uint64_t perft(const Pos& p, int depth) {
    if (depth <= 0) return 1;
    const MoveList moves = genLegal(p);
    if (depth == 1) return static_cast<std::uint64_t>(moves.size());
    std::uint64_t n = 0;
    for (const Move& m : moves) n += perft(applyMove(p, m), depth - 1);
    return n;
}
