#!/usr/bin/env python3
"""The referee's game ends and the strength statistics, checked on known
cases: the games and the measurement both rest on them.

  test_chessmatch.py --stockfish SF
"""

import argparse
import math
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import chessmatch as cm  # noqa: E402
import strength  # noqa: E402

STOCKFISH = None


class GameEnds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ref = cm.Referee(STOCKFISH)

    @classmethod
    def tearDownClass(cls):
        cls.ref.close()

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


def main():
    global STOCKFISH
    ap = argparse.ArgumentParser()
    ap.add_argument("--stockfish", default=cm.find_program("stockfish"))
    args, rest = ap.parse_known_args()
    STOCKFISH = args.stockfish
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
