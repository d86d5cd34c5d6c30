// core_calls.cpp: velkaris-core-calls, a fixed workload of the move
// generator's entry points for instruction counts under callgrind
// (scripts/count-core.sh). Over the benchmark suite (busy middlegames with
// Black to move, the positions the bot answers): genLegal on each position
// and on each of its children, as the search does at its inner nodes, and
// hasLegalMove on every grandchild, as the search does at its leaves; then
// the same nodes counted by countLegal. It prints the totals, so that no call
// can be left out.
#include <cstdint>
#include <cstdio>

#include "bench/positions.h"
#include "core/rules.h"

int main() {
    std::uint64_t listed = 0, withMoves = 0, leaves = 0, counted = 0, nodes = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        const Pos p = benchPos(i);
        const MoveList moves = genLegal(p);
        listed += static_cast<std::uint64_t>(moves.size());
        counted += static_cast<std::uint64_t>(countLegal(p));
        ++nodes;
        for (const Move& m : moves) {
            const Pos c = applyMove(p, m);
            const MoveList replies = genLegal(c);
            listed += static_cast<std::uint64_t>(replies.size());
            counted += static_cast<std::uint64_t>(countLegal(c));
            ++nodes;
            for (const Move& r : replies) {
                withMoves += hasLegalMove(applyMove(c, r)) ? 1 : 0;
                ++leaves;
            }
        }
    }
    std::printf("genLegal %llu calls, %llu moves; countLegal %llu moves; hasLegalMove %llu calls, %llu true\n",
                static_cast<unsigned long long>(nodes), static_cast<unsigned long long>(listed),
                static_cast<unsigned long long>(counted), static_cast<unsigned long long>(leaves),
                static_cast<unsigned long long>(withMoves));
    return 0;
}
