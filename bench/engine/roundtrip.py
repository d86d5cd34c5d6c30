#!/usr/bin/env python3
"""roundtrip.py: the time a chess program waits for the UCI engine's move:
from writing 'position startpos moves ...' and 'go' to reading 'bestmove',
through a pipe, for several engine programs side by side in one run.

  roundtrip.py [--rounds N] [--level L] [--limit-ms MS] NAME=COMMAND...

Each COMMAND (split as a shell would, e.g. 'scripts/wine-run.sh x.exe') is
started once and set to the level. The positions are the committed openings
(tests/uci/openings.txt), one round trip each per round; the programs take
their turn round after round, in a rotating order, so that all of them see
the same load. The first round warms up and is not counted. Printed per
program: round trips, median, 90th percentile, 99th percentile and worst
ms, and the ratio of each median to the first program's. The programs must
choose the same moves (the levels above 0 draw nothing); the run fails if
they do not, and with --limit-ms if a median is above it.
"""

import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "uci"))
import chessmatch as cm  # noqa: E402


class Engine:
    def __init__(self, name, command, level):
        self.name = name
        self.proc = subprocess.Popen(shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0)
        self.fd = self.proc.stdout.fileno()
        self.buffer = b""
        self.write(b"uci\n")
        self.until(b"uciok")
        self.write(b"setoption name Level value %d\nisready\n" % level)
        self.until(b"readyok")

    def write(self, data):
        self.proc.stdin.write(data)

    def until(self, start):
        """Reads to the first line that starts with start, and returns it."""
        while True:
            nl = self.buffer.find(b"\n")
            if nl >= 0:
                line, self.buffer = self.buffer[:nl], self.buffer[nl + 1:]
                if line.startswith(start):
                    return line
                continue
            chunk = os.read(self.fd, 65536)
            if not chunk:
                sys.exit(f"roundtrip: {self.name} ended")
            self.buffer += chunk

    def round_trip(self, moves):
        request = b"position startpos" + (b" moves " + " ".join(moves).encode() if moves else b"") + b"\ngo\n"
        t0 = time.perf_counter()
        self.write(request)
        best = self.until(b"bestmove ")
        return time.perf_counter() - t0, best.split()[1].decode()

    def close(self):
        self.write(b"quit\n")
        self.proc.stdin.close()
        self.proc.wait(timeout=10)


def percentile(values, q):
    s = sorted(values)
    return s[min(len(s) - 1, int(q * len(s)))]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5, help="counted rounds (5), after one to warm up")
    ap.add_argument("--level", type=int, default=2, choices=(1, 2), help="the bot's level (2)")
    ap.add_argument("--limit-ms", type=float, help="fail when a program's median is above this")
    ap.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = ap.parse_args()
    programs = [p.split("=", 1) for p in args.programs]
    if any(len(p) != 2 for p in programs):
        ap.error("each program is NAME=COMMAND")
    openings = [moves for _, moves in cm.load_openings()]
    engines = [Engine(name, command, args.level) for name, command in programs]
    times = {e.name: [] for e in engines}
    moves = {}
    for r in range(args.rounds + 1):
        for k in range(len(engines)):
            e = engines[(r + k) % len(engines)]
            for i, opening in enumerate(openings):
                spent, best = e.round_trip(opening)
                if moves.setdefault(i, best) != best:
                    sys.exit(f"roundtrip: {e.name} plays {best} after {' '.join(opening)}, another program {moves[i]}")
                if r > 0:
                    times[e.name].append(spent * 1000)
    for e in engines:
        e.close()

    first = statistics.median(times[engines[0].name])
    print(f"round trip at level {args.level}, position startpos moves ... + go to bestmove, "
          f"{len(openings)} positions x {args.rounds} rounds, ms:")
    print(f"  {'program':<10} {'trips':>6} {'median':>8} {'p90':>8} {'p99':>8} {'worst':>8} {'/ ' + engines[0].name:>10}")
    over = []
    for e in engines:
        t = times[e.name]
        med = statistics.median(t)
        print(f"  {e.name:<10} {len(t):>6} {med:>8.3f} {percentile(t, 0.9):>8.3f} {percentile(t, 0.99):>8.3f} "
              f"{max(t):>8.3f} {med / first:>10.2f}")
        if args.limit_ms is not None and med > args.limit_ms:
            over.append(e.name)
    if over:
        sys.exit(f"roundtrip: the median of {', '.join(over)} is above {args.limit_ms} ms")
    if args.limit_ms is not None:
        print(f"every median within {args.limit_ms} ms; the programs chose the same {len(moves)} moves")


if __name__ == "__main__":
    main()
