#!/usr/bin/env python3
"""uci_seeds.py: engines started together draw differently at level 0.

  uci_seeds.py [--engines N] [--openings K] [--trials T] -- ENGINE ARGS...

A match or tournament manager starts its engines at the same moment. At
level 0 with the default Seed each must still play its own game, so its
seed cannot be the calendar clock's second alone. A trial:
  - waits for a new second to begin (and a tenth of a second more, for
    clocks that are read coarsely), starts N engines (3) at level 0 with
    the default seed and waits for each one's uciok and readyok; the
    trial counts only if the second had not changed by the last readyok,
    so that every engine was seeded within that same second (else it is
    tried again, up to T times (8), with new engines);
  - asks each engine for a move in the same 2K positions: the first K
    openings of openings.txt (20), White to move, and each without its
    last move, Black to move;
  - the same again after 'setoption name Seed value clock', sent to all
    engines within one second.
No two engines may play the same moves in all the positions. Level 0 plays
its search's move half of the time and a random legal move otherwise, so
two engines with different seeds agree in a position about 3 times in 10,
in all 40 less than once in 10^20; with the same seed they agree in all.
Exit status 0 when the engines differ; else 1, with 'FAIL:' and the moves.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chessmatch as cm  # noqa: E402


class Failure(Exception):
    pass


def next_second(margin=0.1):
    """Sleeps until margin seconds into the next calendar second; returns it."""
    now = time.time()
    time.sleep(int(now) + 1 + margin - now)
    return int(time.time())


def read_until(engine, last, timeout):
    """The engine's lines up to and with the one that starts with last."""
    deadline = time.monotonic() + timeout
    lines = []
    while not lines or not lines[-1].startswith(last):
        lines.append(engine.readline(deadline - time.monotonic(), last, timeout))
    return lines


def in_one_second(action, trials):
    """Runs action, which sends to the engines and returns them, just after
    a second begins, then waits for each engine's readyok; repeats, at most
    trials times, until all of it happened within one calendar second.
    Returns the second's name, the engines and each one's lines up to readyok."""
    for trial in range(1, trials + 1):
        second = next_second()
        engines = action()
        for e in engines:
            e.send("isready")
        answers = [read_until(e, "readyok", 30.0) for e in engines]
        if int(time.time()) == second:
            return f"second {second} (trial {trial})", engines, answers
        print(f"trial {trial}: not all ready within second {second}, tried again")
    raise Failure(f"in {trials} trials the engines were never started and ready within one second")


def start_engines(argv, count, trials):
    """count engines at level 0 with the default seed, all started and
    seeded within one second; returns the second and the engines."""
    started = []

    def start():
        for e in started:
            e.close()
        started[:] = [cm.Process(argv, f"engine {k + 1}") for k in range(count)]
        for e in started:
            e.send("uci")
            e.send("setoption name Level value 0")
        return started

    second, engines, answers = in_one_second(start, trials)
    for e, lines in zip(engines, answers):
        if "uciok" not in lines or any(line.startswith("info string") for line in lines):
            raise Failure(f"{e.name} answered uci and Level 0 with {lines}")
    return second, engines


def moves_of(engine, positions):
    for p in positions:
        engine.send(f"position startpos moves {' '.join(p)}")
        engine.send("go")
    return [read_until(engine, "bestmove ", 10.0)[-1].split()[1] for _ in positions]


def compare(what, engines, positions):
    """Every engine's moves in every position; Failure when two are alike."""
    moves = [moves_of(e, positions) for e in engines]
    for a in range(len(engines)):
        for b in range(a + 1, len(engines)):
            if moves[a] == moves[b]:
                shown = "\n".join(f"  {e.name}: {' '.join(m)}" for e, m in zip(engines, moves))
                raise Failure(f"{what}: {engines[a].name} and {engines[b].name} played the same "
                              f"{len(positions)} moves, seeded in the same second:\n{shown}")
    same = sum(len({m[i] for m in moves}) == 1 for i in range(len(positions)))
    print(f"{what}: all alike in {same} of {len(positions)} positions; the first moves:")
    for e, m in zip(engines, moves):
        print(f"  {e.name}: {' '.join(m[:12])}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--engines", type=int, default=3, help="engines started together (3)")
    ap.add_argument("--openings", type=int, default=20, help="openings, each in two positions (20)")
    ap.add_argument("--trials", type=int, default=8, help="tries at a start within one second (8)")
    ap.add_argument("engine", nargs="+", help="the engine's command line, after --")
    args = ap.parse_args()
    t0 = time.monotonic()
    positions = []
    for _, moves in cm.load_openings()[:args.openings]:
        positions += [moves[:-1], moves]
    engines = []
    try:
        second, engines = start_engines(args.engine, args.engines, args.trials)
        compare(f"{args.engines} engines started in {second}, the default seed", engines, positions)

        def reseed():
            for e in engines:
                e.send("setoption name Seed value clock")
            return engines

        second, _, _ = in_one_second(reseed, args.trials)
        compare(f"the same after 'Seed clock' in {second}", engines, positions)
    except Failure as f:
        print(f"FAIL: {' '.join(args.engine)}: {f}")
        sys.exit(1)
    except cm.MatchError as f:
        print(f"FAIL: {' '.join(args.engine)}: {f}")
        for e in engines:
            print(f"  {e.name}'s last lines:\n{e.dialogue()}")
        sys.exit(1)
    finally:
        for e in engines:
            e.close()
    print(f"{' '.join(args.engine)}: {args.engines} engines started together play differently; "
          f"{time.monotonic() - t0:.1f} s")


if __name__ == "__main__":
    main()
