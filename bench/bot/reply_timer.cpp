// reply_timer.cpp: velkaris-reply-timer, the bot's reply time on the bench
// suite as a plain program, so that the same measurement runs natively and
// as a Windows program under Wine (Google Benchmark is native only).
//
//   velkaris-reply-timer [--levels 012] [--reps N] [--batch-ms MS]
//
// For every level and position it times batches of chooseBotMove calls on
// the wall clock and prints one line, the fastest batch's time per reply:
//
//   reply <level> p<NN> <ms per reply> <reply> <searched share>
//
// A batch holds as many replies as fill --batch-ms (default 20) on a first,
// untimed trial, one at least; --reps batches (default 5) of each position
// are timed, taken in turn over the positions. Level 0 plays at random half
// of the time, drawing from rand(): its batches are whole runs of 200
// replies, each run after srand(1), so the same draws every time, and the
// line gives the share of a run's replies that searched (the C library's
// rand() decides it, so that share differs between C libraries). The
// reply is the move in long algebraic notation, "-" at level 0; builds of
// the same code must agree on it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/positions.h"
#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"

namespace {

constexpr unsigned LEVEL0_SEED = 1;  // any fixed seed; level 0 draws from it
constexpr int LEVEL0_BATCH = 200;    // level 0 replies per run of draws: about half of them search

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The replies' squares summed, so that no call is optimised away.
volatile unsigned gSink = 0;

// timeBatch returns the milliseconds that `replies` replies at level take;
// level 0 starts from the fixed seed again every LEVEL0_BATCH replies.
double timeBatch(const Pos& pos, int level, int replies) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < replies; ++i) {
        if (level == 0 && i % LEVEL0_BATCH == 0) std::srand(LEVEL0_SEED);
        const Move m = chooseBotMove(pos, level);
        gSink = gSink + static_cast<unsigned>(m.from * 64 + m.to);
    }
    return msSince(start);
}

// searchedShare replays level 0's draws for one batch: the share of its
// replies that search rather than play at random.
double searchedShare() {
    std::srand(LEVEL0_SEED);
    int searched = 0;
    for (int i = 0; i < LEVEL0_BATCH; ++i) {
        if (std::rand() % 100 < 50) {
            std::rand();  // the random move's index
        } else {
            ++searched;
        }
    }
    return static_cast<double>(searched) / LEVEL0_BATCH;
}

int usage() {
    std::fprintf(stderr, "usage: velkaris-reply-timer [--levels 012] [--reps N] [--batch-ms MS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string levels = "012";
    int reps = 5;
    double batchMs = 20;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--levels") && hasValue) {
            levels = argv[++i];
        } else if (!std::strcmp(argv[i], "--reps") && hasValue) {
            reps = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--batch-ms") && hasValue) {
            batchMs = std::atof(argv[++i]);
        } else {
            return usage();
        }
    }
    if (reps < 1 || batchMs < 0 || levels.empty() || levels.find_first_not_of("012") != std::string::npos)
        return usage();

    const double share = searchedShare();
    Pos positions[BENCH_POSITION_COUNT];
    for (int index = 0; index < BENCH_POSITION_COUNT; ++index) positions[index] = benchPos(index);
    for (const char c : levels) {
        const int level = c - '0';
        int replies[BENCH_POSITION_COUNT];
        double best[BENCH_POSITION_COUNT];
        for (int index = 0; index < BENCH_POSITION_COUNT; ++index) {
            // Level 0 in whole runs of its draws, the others in single replies.
            const int unit = level == 0 ? LEVEL0_BATCH : 1;
            const double once = timeBatch(positions[index], level, unit);
            replies[index] = unit * std::max(1, static_cast<int>(batchMs / std::max(once, 1e-3)));
            best[index] = 1e300;
        }
        // The batches of a position are spread over the whole level, so that
        // a spell of load elsewhere on the machine slows few of them.
        for (int r = 0; r < reps; ++r)
            for (int index = 0; index < BENCH_POSITION_COUNT; ++index)
                best[index] =
                    std::min(best[index], timeBatch(positions[index], level, replies[index]) / replies[index]);
        for (int index = 0; index < BENCH_POSITION_COUNT; ++index) {
            const std::string reply = level == 0 ? "-" : moveText(chooseBotMove(positions[index], level));
            std::printf("reply %d p%02d %.6f %s %.3f\n", level, index, best[index], reply.c_str(),
                        level == 0 ? share : 1.0);
        }
        std::fflush(stdout);
    }
    return 0;
}
