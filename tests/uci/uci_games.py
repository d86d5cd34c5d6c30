#!/usr/bin/env python3
"""uci_games.py: whole games of the UCI engine against programs written
elsewhere, every move checked by a separate Stockfish as the referee.

  uci_games.py stockfish-white|stockfish-black --stockfish SF -- ENGINE ARGS...
      games (--games, 3) against Stockfish (Skill Level 0, 20 ms a move); the engine
      is asked with every kind of 'go' in turn (clocks, movestogo,
      movetime, depth, nodes, a bare go, infinite then stop, ponder then
      ponderhit), and first gets lines it must answer with 'info string'.
  uci_games.py polyglot-white|polyglot-black --polyglot PG --stockfish SF -- ENGINE ARGS...
      games through PolyGlot, the UCI-to-xboard adapter: this script
      speaks xboard to PolyGlot and plays the other side with seeded random
      legal moves (always an en-passant capture or an under-promotion when
      it has one).

After a game that ends in mate or stalemate the engine is also asked for a
move in the final position, where it must answer 'bestmove (none)'.
--lenient takes a stand-in engine that is not held to velkaris-cli's
protocol promises (Stockfish prints a banner and has no Level option).
Exit status 0 when every game finished by the rules; else 1, with the
game, the position (FEN) and the move that went wrong.
"""

import argparse
import os
import shlex
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chessmatch as cm  # noqa: E402

BAD_INPUT = [
    "frobnicate the queen",
    "position fen not/a/fen w - - 0 1",
    "position startpos moves e2e5",
    "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
    "setoption name Level value 7",
    "setoption name Seed value many",
    "position",
]


def go_variants(ply, lenient=False):
    """Every kind of go in turn, with plausible clocks. A stand-in engine
    that really thinks gets short ones, and no bare go (which it may take
    as infinite)."""
    if lenient:
        return ["movetime 30", "depth 4", "nodes 5000", "infinite", "ponder movetime 30",
                "wtime 1000 btime 1000 winc 10 binc 10"][(ply // 2) % 6]
    w, b = 60000 - 150 * ply, 59000 - 140 * ply
    variants = [
        f"wtime {w} btime {b} winc 100 binc 100",
        f"wtime {w} btime {b} movestogo {max(40 - ply // 2, 1)}",
        "movetime 50",
        "depth 3",
        "nodes 5000",
        "",
        "infinite",
        f"ponder wtime {w} btime {b}",
    ]
    return variants[(ply // 2) % len(variants)]


def check_startup(engine):
    if not engine.strict:
        return
    if not (engine.id_name or "").startswith("Velkaris"):
        engine.protocol_error(f"id name {engine.id_name!r}, not Velkaris <version>")
    for opt in ("Level", "Seed"):
        if opt not in engine.options:
            engine.protocol_error(f"no option {opt}")
    if engine.option_range("Level") != (0, 2):
        engine.protocol_error(f"Level's range is {engine.option_range('Level')}, not 0..2")
    for line in BAD_INPUT:
        engine.p.send(line)
    engine.p.send("isready")
    while True:
        reply = engine.expect_line("readyok after bad input")
        if reply == "readyok":
            break
        if not reply.startswith("info string"):
            engine.protocol_error(f"{reply!r} in answer to bad input, not 'info string ...'")


def check_no_move(game, engine):
    """In a mated or stalemated final position the answer is bestmove (none)."""
    if game.reason not in ("checkmate", "stalemate"):
        return
    engine.new_game()
    engine.set_position(game.start_fen, game.moves)
    move, _ = engine.go("depth 2")
    if move != "(none)":
        game.fail(f"{engine.name} answered bestmove {move} where there is no legal move", move, engine.p)


# The levels in turn, a different one first for each test.
LEVELS = {"stockfish-w": (2, 1, 0), "stockfish-b": (0, 2, 1), "polyglot-w": (0, 2, 1), "polyglot-b": (1, 0, 2)}


def opening_for(args, k):
    """The first game from the start position, the others from openings
    spread over the list (or the one asked for)."""
    ops = cm.load_openings()
    if args.opening is not None:
        return ops[args.opening][1]
    return ops[(37 * k) % len(ops)][1] if k else ()


def stockfish_game(args, side, k):
    strict = not args.lenient
    referee = cm.Referee(args.stockfish)
    options = {"Level": LEVELS["stockfish-" + side][k % 3], "Seed": 11 + k}
    engine = cm.UciEngine(args.engine, "engine under test", options, strict=strict, timeout=args.timeout)
    check_startup(engine)
    sf = cm.UciEngine([args.stockfish], "stockfish", {"Skill Level": 0}, timeout=args.timeout)
    limits = {side: cm.Limits(go=lambda ply: go_variants(ply, args.lenient)),
              "wb".replace(side, ""): cm.Limits(go="movetime 20")}
    white, black = (engine, sf) if side == "w" else (sf, engine)
    name = (f"game {k + 1}: engine level {options['Level']} seed {options['Seed']} as "
            f"{'White' if side == 'w' else 'Black'} against stockfish")
    game = cm.play_uci_game(referee, name, white, black, limits, opening=opening_for(args, k),
                            move_cap=args.move_cap)
    check_no_move(game, engine)
    for p in (engine, sf, referee):
        p.close()
    return game


def polyglot_game(args, side, k):
    with tempfile.TemporaryDirectory(prefix="uci-polyglot-") as home:
        return polyglot_game_in(args, side, k, home)


def polyglot_game_in(args, side, k, home):
    level, seed = LEVELS["polyglot-" + side][k % 3], (7 if side == "w" else 3) + k
    argv = [args.polyglot, "-noini", "-ec", " ".join(shlex.quote(a) for a in args.engine),
            "-uci", f"Level={level}", "-uci", f"Seed={seed}"]
    env = dict(os.environ, HOME=home)
    referee = cm.Referee(args.stockfish)
    pg = cm.XboardEngine(argv, "polyglot", timeout=args.timeout, cwd=home, env=env)
    name = (f"game {k + 1}: engine level {level} seed {seed} as {'White' if side == 'w' else 'Black'} "
            f"through polyglot")
    game = cm.play_xboard_game(referee, name, pg, side, cm.random_mover(seed + 100),
                               opening=opening_for(args, k), move_cap=args.move_cap,
                               centiseconds=500 if args.lenient else 30000)
    claims = pg.results
    pg.close()
    referee.close()
    if claims:
        print(f"  polyglot's claim: {claims[-1][1]} (after {claims[-1][0]} plies)")
        plies, text = claims[-1]
        if plies == len(game.moves) and not text.startswith(game.result):
            game.fail(f"polyglot claims {text!r}, the referee says {game.result} by {game.reason}")
    return game


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game", choices=["stockfish-white", "stockfish-black", "polyglot-white", "polyglot-black"])
    ap.add_argument("--stockfish", default=cm.find_program("stockfish"))
    ap.add_argument("--polyglot", default=cm.find_program("polyglot"))
    ap.add_argument("--timeout", type=float, default=10.0, help="seconds for any answer (10)")
    ap.add_argument("--move-cap", type=int, default=300, help="plies before a game is called a draw (300)")
    ap.add_argument("--games", type=int, default=3, help="games in a row, the levels in turn (3)")
    ap.add_argument("--opening", type=int, help="start every game from this opening of openings.txt (0-based)")
    ap.add_argument("--lenient", action="store_true", help="a stand-in engine: no velkaris-cli protocol checks")
    ap.add_argument("engine", nargs="+", help="the engine's command line, after --")
    args = ap.parse_args()
    if not args.stockfish or (args.game.startswith("polyglot") and not args.polyglot):
        sys.exit("stockfish and polyglot are needed: scripts/install-deps.sh installs them")
    kind, colour = args.game.split("-")
    play = stockfish_game if kind == "stockfish" else polyglot_game
    for k in range(args.games):
        t0 = time.monotonic()
        try:
            game = play(args, colour[0], k)
        except cm.MatchError as e:
            print(f"FAIL: {e}")
            sys.exit(1)
        print(f"{game.name}: {game.result} by {game.reason} after {len(game.moves)} plies, "
              f"{time.monotonic() - t0:.1f} s\n  final position {game.pos.fen}\n  moves: {' '.join(game.moves)}",
              flush=True)

if __name__ == "__main__":
    main()
