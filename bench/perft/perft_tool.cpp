// perft_tool.cpp: velkaris-perft, the leaf count of the legal move tree with
// its time and its rate, counted through genLegal itself (or, with
// --reference, through the literal reference generator in the same harness,
// for the figures before and after). Bulk counting: at the last ply the
// length of the list is counted, its moves are not played (and genLegal's
// counter countLegal makes no list).
//
//   velkaris-perft [--reference] [<position> <depth>]...
//
// A position is a FEN in one argument, or "initial" or "kiwipete". Without
// positions it counts the initial position to depth 6 and Kiwipete to
// depth 5. One line per count: the position's name, depth, nodes, seconds
// and millions of nodes per second.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/notation.h"
#include "reference/rules.h"
#include "tools/perft.h"

namespace {

const char* const INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const KIWIPETE_FEN = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

std::uint64_t countLeaves(bool reference, const Pos& p, int depth) {
    return reference ? perftWith<referenceGenLegal>(p, depth) : perft(p, depth);
}

struct Job {
    std::string name;
    std::string fen;
    int depth;
};

int usage() {
    std::fprintf(stderr, "usage: velkaris-perft [--reference] [<FEN>|initial|kiwipete <depth>]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool reference = false;
    std::vector<Job> jobs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--reference") {
            reference = true;
            continue;
        }
        if (a == "--help" || i + 1 >= argc) return usage();
        const int depth = std::atoi(argv[++i]);
        if (depth < 0 || depth > 8) return usage();
        if (a == "initial")
            jobs.push_back({a, INITIAL_FEN, depth});
        else if (a == "kiwipete")
            jobs.push_back({a, KIWIPETE_FEN, depth});
        else
            jobs.push_back({"fen", a, depth});
    }
    if (jobs.empty()) jobs = {{"initial", INITIAL_FEN, 6}, {"kiwipete", KIWIPETE_FEN, 5}};

    for (const Job& job : jobs) {
        Pos p;
        std::string error;
        if (!readFen(job.fen, p, error)) {
            std::fprintf(stderr, "velkaris-perft: %s\n", error.c_str());
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t nodes = countLeaves(reference, p, job.depth);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-9s %-9s depth %d  nodes %12llu  %8.3f s  %8.2f M nodes/s\n",
                    reference ? "reference" : "genLegal", job.name.c_str(), job.depth,
                    static_cast<unsigned long long>(nodes), seconds,
                    seconds > 0 ? static_cast<double>(nodes) / seconds / 1e6 : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
