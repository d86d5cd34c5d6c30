// perft_bench.cpp: the move generator's benchmarks, each run for genLegal
// (and hasLegalMove) and for the literal reference generator side by side.
// Perft with bulk counting at the last ply, one genLegal (and one countLegal)
// over a set of busy positions, and the leaf test hasLegalMove, which the
// search calls at every leaf.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/rules.h"
#include "engine/notation.h"
#include "reference/rules.h"
#include "tools/perft.h"

namespace {

const char* const PERFT_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
};

// Busy positions of both sides to move, for the single-call benchmarks.
const char* const BUSY_FENS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r3kb1r/ppp2ppp/2n5/3qp3/4P1b1/5NP1/PPQP1P1P/R1B1KB1R b KQkq - 0 1",
    "r1bq1rk1/ppp1bppp/2n2n2/3p2B1/P2P4/2N1PN2/1P3PPP/R2QKB1R b KQ - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
};

// Perft of position range(0) to depth range(1); the rate counter is leaves per second.
template <Generator GEN>
void perft(benchmark::State& state) {
    const Pos p = fenPos(PERFT_FENS[state.range(0)]);
    const int depth = static_cast<int>(state.range(1));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perftWith<GEN>(p, depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["nodes"] = static_cast<double>(leaves);
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(perft<genLegal>)->Name("perft/genLegal")->Args({0, 5})->Args({1, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(perft<referenceGenLegal>)->Name("perft/reference")->Args({0, 5})->Args({1, 4})->Unit(benchmark::kMillisecond);

std::vector<Pos> busyPositions() {
    std::vector<Pos> v;
    for (const char* fen : BUSY_FENS) v.push_back(fenPos(fen));
    return v;
}

// One full list for each busy position per iteration.
template <Generator GEN>
void generate(benchmark::State& state) {
    const std::vector<Pos> positions = busyPositions();
    for (auto _ : state)
        for (const Pos& p : positions) {
            const MoveList moves = GEN(p);
            benchmark::DoNotOptimize(moves.size());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(generate<genLegal>)->Name("genLegal");
BENCHMARK(generate<referenceGenLegal>)->Name("genLegal/reference");

// The counter on the same positions: the length of genLegal's list, no list.
void count(benchmark::State& state) {
    const std::vector<Pos> positions = busyPositions();
    for (auto _ : state)
        for (const Pos& p : positions) benchmark::DoNotOptimize(countLegal(p));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(count)->Name("countLegal");

// The leaf test on every child of the busy positions: real and literal.
std::vector<Pos> leafPositions() {
    std::vector<Pos> v;
    for (const Pos& p : busyPositions())
        for (const Move& m : genLegal(p)) v.push_back(applyMove(p, m));
    return v;
}

void leafTest(benchmark::State& state) {
    const std::vector<Pos> leaves = leafPositions();
    for (auto _ : state)
        for (const Pos& p : leaves) benchmark::DoNotOptimize(hasLegalMove(p));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(leaves.size()));
}
BENCHMARK(leafTest)->Name("hasLegalMove");

void leafTestReference(benchmark::State& state) {
    const std::vector<Pos> leaves = leafPositions();
    for (auto _ : state)
        for (const Pos& p : leaves) benchmark::DoNotOptimize(!referenceGenLegal(p).empty());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(leaves.size()));
}
BENCHMARK(leafTestReference)->Name("hasLegalMove/reference");

}  // namespace

BENCHMARK_MAIN();
