#!/usr/bin/env python3
"""make_openings.py [--count N] [--plies P] [--out FILE]: writes a set of
balanced openings for engine matches, tests/uci/openings-balanced.txt by
default: N different positions after P plies, each reached by moves that
Stockfish (one thread, a fixed depth, its hash cleared for every line)
rates within 40 centipawns of its best, and each within 60 centipawns of
equal at the end. Line i is drawn from random.Random(i), so the same
Stockfish writes the same file. Used by scripts/strength.py."""

import argparse
import concurrent.futures
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
import chessmatch as cm  # noqa: E402

WALK_DEPTH, CHECK_DEPTH = 8, 10
NEAR_BEST, NEAR_EQUAL = 40, 60     # centipawns


class Analyst:
    def __init__(self, stockfish):
        self.e = cm.UciEngine([stockfish], "stockfish", {"Threads": 1, "Hash": 16}, timeout=60)

    def lines(self, moves, depth, multipv):
        """{move: centipawns for the side to move} at depth (a mate counts
        as 10000)."""
        self.e.setoption("MultiPV", multipv)
        self.e.set_position(cm.START_FEN, moves)
        self.e.sync()
        _, infos = self.e.go(f"depth {depth}")
        found = {}
        for line in infos:
            m = re.search(r"\bdepth (\d+) .*\bmultipv (\d+) score (cp|mate) (-?\d+).* pv (\S+)", line)
            if m and int(m.group(1)) == depth:
                v = int(m.group(4))
                found[m.group(5)] = v if m.group(3) == "cp" else (10000 if v > 0 else -10000)
        return found

    def opening(self, index, plies):
        rng = random.Random(index)
        self.e.new_game()
        moves = []
        for _ in range(plies):
            found = self.lines(moves, WALK_DEPTH, 5)
            if not found:
                return None
            best = max(found.values())
            moves.append(rng.choice(sorted(m for m, v in found.items() if v >= best - NEAR_BEST)))
        end = self.lines(moves, CHECK_DEPTH, 1)
        if not end or abs(next(iter(end.values()))) > NEAR_EQUAL:
            return None
        self.e.set_position(cm.START_FEN, moves)
        self.e.p.send("d")
        while True:
            line = self.e.expect_line("Fen")
            if line.startswith("Fen: "):
                fen = " ".join(line[5:].split()[:4])
            if line.startswith("Checkers:"):
                break
        return index, moves, fen


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--count", type=int, default=400)
    ap.add_argument("--plies", type=int, default=8)
    ap.add_argument("--out", default=os.path.join(ROOT, "tests", "uci", "openings-balanced.txt"))
    ap.add_argument("--stockfish", default=cm.find_program("stockfish"))
    ap.add_argument("-j", "--jobs", type=int, default=3)
    args = ap.parse_args()
    analysts = [Analyst(args.stockfish) for _ in range(args.jobs)]
    free = list(analysts)
    kept, seen, index = [], set(), 0

    def one(i):
        a = free.pop()
        try:
            return a.opening(i, args.plies)
        finally:
            free.append(a)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        while len(kept) < args.count:
            batch = list(pool.map(one, range(index, index + 4 * args.jobs)))
            index += 4 * args.jobs
            for r in batch:
                if r and r[2] not in seen and len(kept) < args.count:
                    seen.add(r[2])
                    kept.append(r)
    for a in analysts:
        a.e.close()
    with open(args.out, "w") as f:
        f.write(f"# Balanced openings for engine matches, one a line: {args.plies} plies in long algebraic\n"
                f"# notation, then '#' and the seed that drew it. Written by scripts/make_openings.py\n"
                f"# ({os.path.basename(args.stockfish)}, depth {WALK_DEPTH} within {NEAR_BEST} cp of the best, "
                f"depth {CHECK_DEPTH} within {NEAR_EQUAL} cp of equal).\n")
        for i, moves, _ in kept:
            f.write(f"{' '.join(moves)}  # seed {i}\n")
    print(f"{len(kept)} openings from {index} draws in {args.out}")


if __name__ == "__main__":
    main()
