#!/usr/bin/env python3
"""The referee's game ends, its notation and PGN, its reading of
Stockfish's debugging output, the strength statistics and the strength
record, checked on known cases: the games and the measurement rest on them.

  test_chessmatch.py --stockfish SF
"""

import argparse
import math
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import chessmatch as cm  # noqa: E402
import strength  # noqa: E402

STOCKFISH = None


class WithReferee(unittest.TestCase):
    """A test case with one referee (a Stockfish) for all its tests."""

    @classmethod
    def setUpClass(cls):
        cls.ref = cm.Referee(STOCKFISH)

    @classmethod
    def tearDownClass(cls):
        cls.ref.close()


class GameEnds(WithReferee):
    def play(self, moves, fen=cm.START_FEN, cap=300):
        g = cm.Game(self.ref, "test", fen, cap)
        for m in moves:
            self.assertFalse(g.over, f"over before {m}: {g.reason}")
            g.play(m, "test")
        return g

    def test_mate_and_stalemate(self):
        g = self.play("f2f3 e7e5 g2g4 d8h4".split())
        self.assertEqual((g.result, g.reason), ("0-1", "checkmate"))
        g = self.play(["g6f7"], fen="7k/8/6Q1/8/8/8/8/K7 w - - 0 1")
        self.assertEqual((g.result, g.reason), ("1/2-1/2", "stalemate"))
        # Mate on the hundredth half-move without a capture is still mate.
        g = self.play(["a1a8"], fen="6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80")
        self.assertEqual((g.result, g.reason), ("1-0", "checkmate"))

    def test_threefold_repetition(self):
        shuffle = "g1f3 g8f6 f3g1 f6g8".split()
        g = self.play(shuffle)
        self.assertFalse(g.over, "a second occurrence is no draw")
        g = self.play(shuffle * 2)
        self.assertEqual((g.result, g.reason, len(g.moves)), ("1/2-1/2", "threefold repetition", 8))
        # The same placement with castling rights lost is another position.
        g = self.play("e2e4 e7e5 e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8".split())
        self.assertFalse(g.over)

    def test_fifty_moves_and_material(self):
        fen = "4k3/8/8/8/8/8/4P3/R3K3 w - - 99 70"
        g = self.play(["a1a2"], fen=fen)
        self.assertEqual(g.reason, "fifty-move rule")
        self.assertFalse(self.play(["e2e4"], fen=fen).over, "a pawn move starts the count again")
        g = self.play(["c1b2"], fen="7K/8/8/8/8/8/1Q6/2k5 b - - 0 1")
        self.assertEqual(g.reason, "insufficient material", "the king took the queen")
        for fen, dead in [("8/8/8/8/8/8/8/K1k5 w - - 0 1", True),
                          ("8/8/8/8/8/8/8/KNk5 w - - 0 1", True),
                          ("8/8/8/8/8/8/2b5/KBk5 w - - 0 1", True),     # b1 and c2: both light
                          ("8/8/8/8/8/8/1b6/KBk5 w - - 0 1", False),    # b1 light, b2 dark
                          ("8/8/8/8/8/8/8/KNk1n3 w - - 0 1", False),
                          ("8/8/8/8/8/8/P7/K1k5 w - - 0 1", False),
                          ("8/8/8/8/8/8/8/KRk5 w - - 0 1", False)]:
            self.assertEqual(cm.insufficient_material(fen), dead, fen)

    def test_move_cap_and_illegal_move(self):
        g = self.play("g1f3 g8f6 b1c3 b8c6".split(), cap=4)
        self.assertEqual(g.reason, "move cap (4 plies)")
        g = cm.Game(self.ref, "the named game")
        g.play("e2e4", "test")
        with self.assertRaises(cm.MatchError) as e:
            g.play("e7e4", "the engine")
        text = str(e.exception)
        for part in ("the named game", g.pos.fen, "'e7e4'", "illegal"):
            self.assertIn(part, text)

    def test_en_passant_and_promotion_known(self):
        g = self.play("e2e4 a7a6 e4e5 d7d5".split())
        self.assertTrue(cm.is_en_passant(g.pos.fen, "e5d6"))
        self.assertIn("e5d6", g.pos.legal)
        g = self.play([], fen="8/P6k/8/8/8/8/8/K7 w - - 0 1")
        self.assertTrue({"a7a8q", "a7a8r", "a7a8b", "a7a8n"} <= set(g.pos.legal))


class Notation(WithReferee):
    def test_san_of_each_kind_of_move(self):
        cases = [
            ("startpos", "g1f3", "Nf3"),
            ("startpos", "e2e4", "e4"),
            ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"),
            ("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"),
            ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", "exd6"),
            ("1r5k/P7/8/8/8/8/8/K7 w - - 0 1", "a7b8n", "axb8=N"),
            ("7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8q", "a8=Q+"),
            ("4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", "Nbd2"),       # two knights, files differ
            ("4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"),        # two rooks on one file
            ("4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"),      # three queens: file and rank
            ("4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "a1a8", "Ra8+"),
            ("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"),
            ("4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", "Kxd2"),
        ]
        for fen, move, san in cases:
            with self.subTest(fen=fen, move=move):
                g = cm.Game(self.ref, "notation", cm.START_FEN if fen == "startpos" else fen)
                legal = g.pos.legal
                g.play(move, "test")
                self.assertEqual(g.sans[-1], san)
                self.assertEqual(cm.move_of_san(cm.START_FEN if fen == "startpos" else fen, legal, san), move)

    def test_pgn_written_and_read_back(self):
        g = cm.Game(self.ref, "fool's mate")
        for m in "f2f3 e7e5 g2g4 d8h4".split():
            g.play(m, "test")
        tags = [("Event", 'a "quoted" \\ name'), ("Site", "?"), ("Date", "2027.01.04"), ("Round", 1),
                ("White", "w"), ("Black", "b"), ("Result", g.result), ("Termination", "normal")]
        text = cm.pgn_game(tags, g.sans, g.result, g.reason)
        self.assertIn("1. f3 e5 2. g4 Qh4# {checkmate} 0-1", text)
        self.assertTrue(text.startswith('[Event "a \\"quoted\\" \\\\ name"]\n[Site "?"]'))
        (read,) = cm.read_pgn(text)
        self.assertEqual(read["tags"], {k: str(v) for k, v in tags})
        self.assertEqual((read["moves"], read["comments"], read["result"]), (g.sans, ["checkmate"], "0-1"))
        two = cm.read_pgn(text + "; a line comment\n" + text.replace("Qh4#", "Qh4# (2... Bc5) $1"))
        self.assertEqual([x["moves"] for x in two], [g.sans, g.sans], "variations and NAGs are left out")
        with self.assertRaises(ValueError):
            cm.pgn_game([t for t in tags if t[0] != "Date"], g.sans, g.result)
        # A long game's movetext wraps below 80 columns.
        long = cm.pgn_game(tags, ["Nf3", "Nf6", "Ng1", "Ng8"] * 20, g.result)
        self.assertLessEqual(max(len(line) for line in long.splitlines()), 79)

    def test_record_replay_stops_at_a_wrong_move(self):
        for moves, fault in [(["e4", "e5", "Ke3"], "not one legal move"),
                             (["f3", "e5", "g4", "Qh4#", "a3"], "goes on after the game ended"),
                             (["f3", "e5", "g4", "Qh4"], "writes 'Qh4' for what is 'Qh4#'")]:
            with self.assertRaises(cm.MatchError) as e:
                cm.replay_pgn(self.ref, {"moves": moves})
            self.assertIn(fault, str(e.exception))


# Stockfish 15.1's answers to 'go perft 1' and 'd' for the start position,
# and changed shapes of them that the referee must refuse.
BOARD = ([" +---+---+---+---+---+---+---+---+"] +
         [line for row, rank in zip(["r n b q k b n r", "p p p p p p p p"] + [" " * 15] * 4 +
                                    ["P P P P P P P P", "R N B Q K B N R"], range(8, 0, -1))
          for line in (" | " + " | ".join(row[::2]) + f" | {rank}", " +---+---+---+---+---+---+---+---+")] +
         ["   a   b   c   d   e   f   g   h", ""])
MOVES = "a2a3 b2b3 c2c3 d2d3 e2e3 f2f3 g2g3 h2h3 a2a4 b2b4 c2c4 d2d4 e2e4 f2f4 g2g4 h2h4 b1a3 b1c3 g1f3 g1h3"
STAND_IN = r"""
import sys
perft, d = {perft!r}, {d!r}
for line in sys.stdin:
    cmd = line.strip()
    out = {{"uci": ["id name stand-in", "uciok"], "go perft 1": perft, "d": d}}.get(cmd, [])
    sys.stdout.write("".join(o + "\n" for o in out))
    sys.stdout.flush()
    if cmd == "quit":
        break
"""
PERFT = [f"{m}: 1" for m in MOVES.split()] + ["", "Nodes searched: 20", ""]
D = ["", *BOARD, "Fen: " + cm.START_FEN, "Key: 8F8F01D4562F59FB", "Checkers: "]


class RefereeReadsStockfishsDebugOutput(unittest.TestCase):
    def referee(self, perft, d):
        path = os.path.join(self.dir.name, f"stand-in-{len(os.listdir(self.dir.name))}")
        with open(path, "w") as f:
            f.write(f"#!{sys.executable}\n" + STAND_IN.format(perft=perft, d=d))
        os.chmod(path, 0o755)
        return cm.Referee(path)

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_the_shape_it_knows(self):
        ref = self.referee(PERFT, D)
        pos = ref.position(cm.START_FEN)
        ref.close()
        self.assertEqual((pos.fen, sorted(pos.legal), pos.in_check), (cm.START_FEN, sorted(MOVES.split()), False))
        ref = self.referee(PERFT, D[:-1] + ["Checkers: e1 h8 "])
        self.assertTrue(ref.position(cm.START_FEN).in_check)
        ref.close()

    def test_other_shapes_fail_loudly(self):
        cases = [
            ("d", PERFT, [x.replace("Fen: ", "FEN: ") for x in D], "'Fen: <FEN>'"),
            ("d", PERFT, [x.replace("Checkers: ", "Checkers (squares): ") for x in D], "'Checkers: <squares>'"),
            ("d", PERFT, [x for x in D if not x.startswith("Fen")], "a 'Fen: <FEN>' line before 'Checkers:'"),
            ("d", PERFT, D[:-1] + ["Checkers: e1, h8"], "'Checkers: <squares>'"),
            ("d", PERFT, [x.replace("| ", "|") for x in D], "the board drawn"),
            ("go perft 1", [x.replace(": 1", " 1") for x in PERFT], D, "'<move>: 1'"),
            ("go perft 1", [x.replace("Nodes searched", "Nodes") for x in PERFT], D, "'Nodes searched: <n>'"),
            ("go perft 1", PERFT[1:], D, "'Nodes searched: 19' after 19 moves"),
        ]
        for command, perft, d, expected in cases:
            with self.subTest(expected=expected):
                ref = self.referee(perft, d)
                with self.assertRaises(cm.RefereeError) as e:
                    ref.position(cm.START_FEN)
                ref.close()
                text = str(e.exception)
                for part in (f"its '{command}' printed", expected, "not UCI"):
                    self.assertIn(part, text)


class Statistics(unittest.TestCase):
    def test_pairing_interval(self):
        e, lo, hi = strength.pairing_interval(30, 40, 30)
        self.assertAlmostEqual(e, 0.0)
        self.assertAlmostEqual(lo, -hi)
        e, lo, hi = strength.pairing_interval(75, 0, 25)     # 75 %: +191 Elo
        self.assertAlmostEqual(e, 190.85, places=1)
        self.assertTrue(lo < e < hi)
        self.assertEqual(strength.pairing_interval(0, 0, 50)[:2], (None, None))
        self.assertLess(strength.pairing_interval(0, 0, 50)[2], strength.pairing_interval(0, 0, 10)[2])
        self.assertEqual(strength.pairing_interval(1, 0, 20)[1], None, "the lower end reaches 0 %")

    def test_fit_recovers_ratings(self):
        true = {"A": 1350, "B": 1000, "C": 700, "D": 1500}
        table = {}
        for i in true:
            for j in true:
                if i < j:
                    n = 400
                    s = n * strength.expected(true[i], true[j])
                    table[(i, j)], table[(j, i)] = (s, n), (n - s, n)
        fit = strength.fit_ratings(sorted(true), "A", 1350, table)
        for p, r in true.items():
            e, lo, hi = fit[p]
            self.assertAlmostEqual(e, r, delta=0.01)
            self.assertTrue(lo <= e <= hi)
        self.assertGreater(fit["C"][2] - fit["C"][1], fit["B"][2] - fit["B"][1],
                           "C is further from the anchor: wider")

    def test_fit_bounds_a_player_who_lost_everything(self):
        table = {("A", "B"): (60, 100), ("B", "A"): (40, 100), ("C", "B"): (0, 50), ("B", "C"): (50, 50)}
        fit = strength.fit_ratings(["A", "B", "C"], "A", 1350, table)
        e, lo, hi = fit["C"]
        self.assertEqual((e, lo), (None, None))
        b = fit["B"][0]
        # At the bound, the chance of 50 losses in 50 games is exp(-1.92).
        self.assertAlmostEqual(50 * math.log(1 - strength.expected(hi, b)), -1.92, places=2)
        self.assertLess(hi, b)
        # However far the opponents are (a fit that ran away on a few
        # games), the bound is a number, not a logarithm of 0.
        self.assertLessEqual(strength.lr_bound([(-6000, 3)], "low")[2], -5999)
        self.assertGreaterEqual(strength.lr_bound([(8000, 3)], "high")[1], 7999)

    def test_one_rating_against_fixed_opponents(self):
        # A UCI_Elo setting between two levels held at their ratings: its
        # expected scores give its rating back, and more games a narrower interval.
        opp = [(500, 200 * strength.expected(640, 500), 200), (800, 200 * strength.expected(640, 800), 200)]
        e, lo, hi = strength.fit_one(opp)
        self.assertAlmostEqual(e, 640, delta=0.01)
        e4, lo4, hi4 = strength.fit_one([(r, 4 * sc, 4 * n) for r, sc, n in opp])
        self.assertAlmostEqual((hi - lo) / (hi4 - lo4), 2, delta=0.01)
        # Every game won: no estimate, a lower bound below the opponents'.
        e, lo, hi = strength.fit_one([(500, 30, 30)])
        self.assertEqual((e, hi), (None, None))
        self.assertGreater(lo, 500)


DOCS = os.path.join(HERE, "..", "..", "docs")
RECORD = os.path.join(DOCS, strength.RECORD)
OLD_RECORD = os.path.join(DOCS, strength.OLD_RECORD)


class StrengthRecord(unittest.TestCase):
    """The record of the strength games, docs/strength-games.pgn.gz: it
    replays, it is read as it was written, and the ratings come from it."""

    @classmethod
    def setUpClass(cls):
        with open(RECORD, "rb") as f:
            cls.raw = f.read()
        cls.games = strength.read_pgn_file(RECORD)
        cls.players = strength.record_players(strength.pgn_names(cls.games))

    def test_games_replay_legally_to_their_recorded_results(self):
        # The first game of each pairing and of each way a game ends.
        chosen = {}
        for g in self.games:
            chosen.setdefault((g["tags"]["White"], g["tags"]["Black"]), g)
            chosen.setdefault(g["comments"][-1], g)
        openings = {k: cm.load_openings(path) for k, path in strength.SETS.items()}
        ref = cm.Referee(STOCKFISH)
        try:
            for game in chosen.values():
                t = game["tags"]
                with self.subTest(round=t["Round"]):
                    for tag in cm.SEVEN_TAGS + ("WhiteEngine", "WhiteSettings", "BlackEngine", "BlackSettings",
                                                "TimeControl", "OpeningSet", "OpeningIndex", "Opening",
                                                "OpeningPlies", "PlyCount", "Termination"):
                        self.assertIn(tag, t)
                    self.assertEqual(list(t)[:7], list(cm.SEVEN_TAGS))
                    reason = game["comments"][-1]
                    g = cm.replay_pgn(ref, game, t["Round"], strength.MOVE_CAP)
                    self.assertTrue(g.over, "the record stops before the game's end")
                    self.assertEqual((g.result, g.reason, len(g.moves)),
                                     (t["Result"], reason, int(t["PlyCount"])))
                    self.assertEqual((game["result"], t["Termination"]), (t["Result"], strength.termination(reason)))
                    name, moves = openings[t["OpeningSet"]][int(t["OpeningIndex"])]
                    self.assertEqual((g.moves[:int(t["OpeningPlies"])], t["Opening"]), (moves, name))
                    for side in ("White", "Black"):
                        pid = self.players.pid(t[side])
                        opts = dict(o.rsplit(" ", 1) for o in t[f"{side}Settings"].split("; "))
                        self.assertEqual(opts.get("Level"), pid[1] if pid.startswith("L") else None)
                        self.assertEqual(opts.get("UCI_Elo"), pid[1:] if pid.startswith("E") else opts.get("UCI_Elo"))
                        self.assertEqual("Seed" in opts, not pid.startswith("SF"))
        finally:
            ref.close()
        self.assertGreaterEqual(len({g["comments"][-1] for g in chosen.values()}), 3)

    def test_the_record_is_what_the_writer_writes_of_it(self):
        # Read and written again, the file is the same bytes: the reader
        # keeps every fact of a game, and the gzip header holds no name or
        # time (flags without FNAME, mtime 0), as gzip -n writes.
        self.assertEqual((self.raw[:3], self.raw[3] & 0x08, self.raw[4:8]), (b"\x1f\x8b\x08", 0, bytes(4)))
        recs = strength.records_of_pgn(self.games, self.players)
        openings = {k: cm.load_openings(path) for k, path in strength.SETS.items()}
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, strength.RECORD)
            strength.write_record(recs, self.players, openings, path)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), self.raw)
            # New games beside kept ones count on from the highest Round.
            first = [dict(r) for r in recs[:3]]
            for r in first[1:]:
                r["round"] = None
            strength.write_record(first, self.players, openings, path)
            top = int(first[0]["round"])
            self.assertEqual([g["tags"]["Round"] for g in strength.read_pgn_file(path)],
                             [str(top), str(top + 1), str(top + 2)])

    def test_ratings_from_the_records_alone(self):
        # The Ratings table of docs/strength.md is the fit of its record:
        # the PGN's when it holds the games against Stockfish, else the
        # old CSV's.
        elos = strength.level_elo()
        new = strength.ratings_of_record(RECORD, elos)
        held = "held at `LEVEL_ELO`" in new
        old = strength.ratings_of_record(OLD_RECORD, elos) if held else new
        with open(os.path.join(DOCS, "strength.md")) as f:
            doc = f.read()

        def table(text, heading):
            part = text.split(heading, 1)[1].split("\n## ", 1)[0]
            return [line for line in part.splitlines() if line.startswith("| ") and not line.startswith("| player")
                    and not line.startswith("| UCI_Elo |")]

        self.assertEqual(table(doc, "## Ratings\n"), table(old, "## Ratings\n"))
        if held:
            # The PGN holds the bot's own games of the CSV, the same games:
            # each UCI_Elo setting's rating from it is the CSV's within the
            # levels' rounding to LEVEL_ELO, from the same number of games.
            rows_old = [r.split(" | ") for r in table(old, "## UCI_Elo between the levels\n")]
            rows_new = [r.split(" | ") for r in table(new, "## UCI_Elo between the levels\n")]
            self.assertEqual([r[:2] for r in rows_new], [r[:2] for r in rows_old])
            self.assertGreaterEqual(len(rows_new), 2)
            for a, b in zip(rows_old, rows_new):
                self.assertAlmostEqual(float(a[2].split()[0]), float(b[2].split()[0]), delta=1, msg=a[0])

    def test_names_and_terminations(self):
        p = strength.Players(None, None, 1350)
        for pid in ("L0", "L1", "L2", "E80", "E810", "SFE", "SFS", "SFF"):
            self.assertEqual(p.pid(p.name(pid)), pid)
        with self.assertRaises(ValueError):
            p.pid("level two")
        # The Termination tag takes the PGN standard's words.
        for reason, word in [("checkmate", "normal"), ("threefold repetition", "normal"),
                             ("move cap (300 plies)", "adjudication"), ("loss on time", "time forfeit")]:
            self.assertEqual(strength.termination(reason), word, reason)


def main():
    global STOCKFISH
    ap = argparse.ArgumentParser()
    ap.add_argument("--stockfish", default=cm.find_program("stockfish"))
    args, rest = ap.parse_known_args()
    STOCKFISH = args.stockfish
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
