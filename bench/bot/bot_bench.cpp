// bot_bench.cpp: the bot's reply at each level on the benchmark suite, timed
// for chooseBotMove and, side by side, for the literal reference choice.
//
// One benchmark per (chooser, level, position), named chooser/L<level>/p<NN>;
// Google Benchmark prints them as the per-position table (time per reply,
// legal moves, nodes per reply, nodes per second), and a summary per chooser
// and level follows: median and worst CPU milliseconds per reply over the
// positions, mean and largest nodes per reply, and nodes per second as the
// suite's nodes over the suite's time.
//
// Nodes are the positions the search visits, counted once per position
// before anything is timed, by the bot's own search built to count
// (botSearchNodes) and by the literal choice with a counter
// (referenceReplyNodes); the timed chooseBotMove counts nothing. The bot's
// choice takes the likeliest candidates first and bounds each by the best
// score so far, and visits fewer than the literal choice, which gives each a
// full window. Level 0 is seeded with srand(LEVEL0_SEED) at the start
// of every benchmark run, so its mix of random replies (no search, no node)
// and searched ones depends only on the number of iterations; its node count
// replays the same draws.
//
//   build/release/bench/bot/velkaris_bot_bench [--benchmark_repetitions=3]
//       [--benchmark_filter=^bot/L2]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/positions.h"
#include "bot/bot.h"
#include "core/rules.h"
#include "reference/rules.h"

namespace {

constexpr unsigned LEVEL0_SEED = 1;  // any fixed seed; level 0 draws from it
constexpr int LEVELS = 3;

// Per searched reply: [0] the bot's bounded choice, [1] the literal choice.
std::int64_t gSearchedNodes[2][LEVELS][BENCH_POSITION_COUNT];

// levelZeroNodes replays the draws of `replies` level-0 replies from the
// seed and returns the nodes they visit: none for a random reply.
double levelZeroNodes(std::int64_t replies, std::int64_t searched) {
    std::srand(LEVEL0_SEED);
    double nodes = 0;
    for (std::int64_t i = 0; i < replies; ++i) {
        if (std::rand() % 100 < 50) {
            std::rand();
        } else {
            nodes += static_cast<double>(searched);
        }
    }
    return nodes;
}

void setCounters(benchmark::State& state, int chooser, int level, int index, int legalMoves) {
    const std::int64_t searched = gSearchedNodes[chooser][level][index];
    const double nodes = level == 0 ? levelZeroNodes(state.iterations(), searched)
                                    : static_cast<double>(searched) * static_cast<double>(state.iterations());
    state.counters["nodes"] = benchmark::Counter(nodes, benchmark::Counter::kAvgIterations);
    state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
    state.counters["moves"] = legalMoves;
}

void botReply(benchmark::State& state, int level, int index) {
    const Pos pos = benchPos(index);
    std::srand(LEVEL0_SEED);
    for (auto _ : state) benchmark::DoNotOptimize(chooseBotMove(pos, level));
    setCounters(state, 0, level, index, genLegal(pos).size());
}

// referenceReply draws from rand() as the bot does and hands the draws over.
void referenceReply(benchmark::State& state, int level, int index) {
    const Pos pos = benchPos(index);
    std::srand(LEVEL0_SEED);
    for (auto _ : state) {
        int draws[2] = {0, 0};
        if (level == 0) {
            draws[0] = std::rand();
            if (draws[0] % 100 < 50) draws[1] = std::rand();
        }
        benchmark::DoNotOptimize(referenceChooseBotMove(pos, level, draws));
    }
    setCounters(state, 1, level, index, genLegal(pos).size());
}

// SummaryReporter prints the console table and keeps each run's time and
// node figures for the summary. With --benchmark_repetitions a position's
// time is the median of its repetitions.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        std::string position;
        double ms;
        double nodes;
    };

    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;  // chooser/Llevel/pNN
            const auto it = r.counters.find("nodes");
            const double nodes = it == r.counters.end() ? 0.0 : it->second.value;
            runsByName[name].push_back(
                {name.substr(name.rfind('/') + 1), r.GetAdjustedCPUTime() * unitToMs(r.time_unit), nodes});
        }
    }

    void printSummary() const {
        // One result per position: the median repetition.
        std::map<std::string, std::vector<Result>> groups;  // chooser/Llevel -> positions
        for (const auto& n : runsByName) {
            std::vector<Result> reps = n.second;
            std::sort(reps.begin(), reps.end(), byTime);
            groups[n.first.substr(0, n.first.rfind('/'))].push_back(reps[reps.size() / 2]);
        }
        std::printf("\nPer reply over the positions run (CPU time; nodes = positions searched):\n");
        std::printf("%-14s %9s %10s %10s %-10s %12s %12s %12s\n", "chooser/level", "positions", "median ms", "worst ms",
                    "(position)", "mean nodes", "max nodes", "nodes/s");
        for (const auto& g : groups) {
            std::vector<Result> rs = g.second;
            std::sort(rs.begin(), rs.end(), byTime);
            const std::size_t n = rs.size();
            const double median = n % 2 ? rs[n / 2].ms : (rs[n / 2 - 1].ms + rs[n / 2].ms) / 2;
            double totalMs = 0, totalNodes = 0, maxNodes = 0;
            for (const Result& r : rs) {
                totalMs += r.ms;
                totalNodes += r.nodes;
                maxNodes = std::max(maxNodes, r.nodes);
            }
            std::printf("%-14s %9zu %10.4g %10.4g %-10s %12.0f %12.0f %12.0f\n", g.first.c_str(), n, median,
                        rs.back().ms, ("(" + rs.back().position + ")").c_str(), totalNodes / static_cast<double>(n),
                        maxNodes, totalNodes / (totalMs / 1000.0));
        }
    }

private:
    static double unitToMs(benchmark::TimeUnit u) {
        switch (u) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }
    static bool byTime(const Result& a, const Result& b) { return a.ms < b.ms; }

    std::map<std::string, std::vector<Result>> runsByName;  // chooser/Llevel/pNN -> its repetitions
};

}  // namespace

int main(int argc, char** argv) {
    // Count the nodes first.
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        const Pos pos = benchPos(i);
        for (int level = 0; level < LEVELS; ++level) {
            gSearchedNodes[0][level][i] = botSearchNodes(pos, level);
            gSearchedNodes[1][level][i] = referenceReplyNodes(pos, level);
        }
    }

    for (int level = 0; level < LEVELS; ++level)
        for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "bot/L%d/p%02d", level, i);
            benchmark::RegisterBenchmark(name, botReply, level, i)->Unit(benchmark::kMillisecond);
            std::snprintf(name, sizeof name, "reference/L%d/p%02d", level, i);
            benchmark::RegisterBenchmark(name, referenceReply, level, i)->Unit(benchmark::kMillisecond);
        }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
