#!/usr/bin/env python3
"""strength.py: how strong the bot's three levels are, in Elo, measured in
games against Stockfish at its weakest settings and against each other.

The project's own match runner and rating fit on purpose: Debian 12
packages no cutechess (or other match manager), no ordo or bayeselo and no
python-chess, and the measurement uses nothing beyond Debian's packages.
Do not replace it with an outside tool. Its record, strength-games.pgn.gz,
is standard PGN, so that such tools can check the fit where they exist.

Run by scripts/strength.sh, which installs what it needs and builds
velkaris-cli; see docs/strength.md for the method and the last results.

Players: the bot at levels 0, 1 and 2 (velkaris-cli uci, Level 0/1/2);
Stockfish with UCI_LimitStrength and its lowest UCI_Elo (read from its own
option line), the anchor of the scale; Stockfish at Skill Level 0.
Every game: a 10 s + 0.1 s clock for each side, from one of the committed
short openings (tests/uci/openings.txt), each opening with both colours;
every move checked by a separate Stockfish as the referee (chessmatch.py);
ended by the standard rules (mate, stalemate, threefold repetition, the
fifty-move rule, insufficient material, loss on time) or called a draw at
the move cap. Level 0 draws its random moves from a Seed set per game.
"""

import argparse
import csv
import gzip
import math
import os
import re
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
import chessmatch as cm  # noqa: E402

LABELS = {"L0": 400, "L1": 1000, "L2": 1600}   # the game's own button labels
BASE_MS, INC_MS = 10000, 100
SHORT_BASE_MS, SHORT_INC_MS = 1000, 10          # the clock of "SFF", Stockfish on a short clock
MOVE_CAP = 300                                  # plies
Z = 1.959964                                    # two-sided 95%
C = math.log(10) / 400


# ---- statistics ---------------------------------------------------------------


def elo(p):
    return -400 * math.log10(1 / p - 1)


def pairing_interval(w, d, l):
    """Elo difference (first player minus second) and its 95% interval
    from the score and its standard error over the games (each game 1,
    1/2 or 0). None stands for an open end. With a score of 0 or 100 %
    the closed end is the exact binomial bound instead."""
    n = w + d + l
    s = (w + d / 2) / n
    if s == 0:
        return None, None, elo(1 - 0.025 ** (1 / n))
    if s == 1:
        return None, elo(0.025 ** (1 / n)), None
    var = (w * (1 - s) ** 2 + d * (0.5 - s) ** 2 + l * s ** 2) / n
    se = math.sqrt(var / n)
    lo, hi = s - Z * se, s + Z * se
    return elo(s), (elo(lo) if lo > 0 else None), (elo(hi) if hi < 1 else None)


def expected(ri, rj):
    return 1 / (1 + 10 ** ((rj - ri) / 400))


def log_expected(ri, rj):
    """log(expected(ri, rj)), finite however far apart the two are (where
    1 - expected would round to 0): -log(1 + e^z), z = C (rj - ri)."""
    z = C * (rj - ri)
    return -(z + math.log1p(math.exp(-z))) if z > 0 else -math.log1p(math.exp(z))


def fit_ratings(players, anchor, anchor_rating, table):
    """Maximum likelihood ratings of the logistic (Elo) model: player i
    scores against j with probability 1 / (1 + 10^((Rj - Ri)/400)), each
    draw half a win and half a loss; the anchor's rating is fixed. Standard
    errors from the inverse of the observed information (the negated
    Hessian of the log likelihood). A player who lost every game (or won
    every game) has no finite estimate: it is fitted without, and given
    the one-sided 95 % bound where its likelihood falls to exp(-1.92) of
    its supremum (a likelihood-ratio bound), the others held at their
    estimates. Returns {player: (rating or None, lo or None, hi or None)}.
    table[(i, j)] = (score of i, games)."""
    def totals(p, among):
        s = n = 0
        for (i, j), (sc, g) in table.items():
            if j in among and i == p:
                s, n = s + sc, n + g
        return s, n

    alive = list(players)
    extreme = {}
    while True:
        changed = False
        for p in alive:
            if p == anchor:
                continue
            s, n = totals(p, alive)
            if n and (s == 0 or s == n):
                extreme[p] = "low" if s == 0 else "high"
                alive.remove(p)
                changed = True
                break
        if not changed:
            break
    free = [p for p in alive if p != anchor]
    r = {p: anchor_rating for p in alive}
    for _ in range(200):
        g = {p: 0.0 for p in free}
        h = {(a, b): 0.0 for a in free for b in free}
        for (i, j), (sc, n) in table.items():
            if i not in r or j not in r or i not in free:
                continue
            e = expected(r[i], r[j])
            g[i] += C * (sc - n * e)
            w = C * C * n * e * (1 - e)
            h[(i, i)] += w
            if j in free:
                h[(i, j)] -= w
        inv = invert([[h[(a, b)] for b in free] for a in free])
        step = [sum(inv[x][y] * g[free[y]] for y in range(len(free))) for x in range(len(free))]
        for x, p in enumerate(free):
            r[p] += max(-400, min(400, step[x]))
        if max((abs(s) for s in step), default=0) < 1e-6:
            break
    diverged = any(abs(r[p] - anchor_rating) > 4000 for p in free)
    out = {}
    for x, p in enumerate(free):
        s = math.sqrt(inv[x][x]) if not diverged else None
        out[p] = (r[p], r[p] - Z * s, r[p] + Z * s) if s else (None, None, None)
    out[anchor] = (anchor_rating, anchor_rating, anchor_rating)
    for p, side in extreme.items():
        opp = [(r[j], n) for (i, j), (sc, n) in table.items() if i == p and j in r]
        out[p] = lr_bound(opp, side)
    return out


def lr_bound(opponents, side):
    """For a player who lost (side 'low') or won ('high') every game
    against opponents [(rating, games)]: the rating where the likelihood
    of that record is exp(-1.92), its supremum being 1."""
    def loglik(x):
        return sum(n * (log_expected(rj, x) if side == "low" else log_expected(x, rj))
                   for rj, n in opponents)
    lo, hi = -6000.0, 8000.0
    for _ in range(200):
        mid = (lo + hi) / 2
        v = loglik(mid)
        if side == "low":
            lo, hi = (mid, hi) if v > -Z * Z / 2 else (lo, mid)
        else:
            lo, hi = (lo, mid) if v > -Z * Z / 2 else (mid, hi)
    b = (lo + hi) / 2
    return (None, None, b) if side == "low" else (None, b, None)


def invert(m):
    n = len(m)
    a = [row[:] + [1.0 if i == j else 0.0 for j in range(n)] for i, row in enumerate(m)]
    for c in range(n):
        piv = max(range(c, n), key=lambda k: abs(a[k][c]))
        a[c], a[piv] = a[piv], a[c]
        d = a[c][c] or 1e-12
        a[c] = [v / d for v in a[c]]
        for k in range(n):
            if k != c:
                f = a[k][c]
                a[k] = [vk - f * vc for vk, vc in zip(a[k], a[c])]
    return [row[n:] for row in a]


# ---- games ----------------------------------------------------------------

# The opening sets: the short named lines that the UCI tests play too, and
# the balanced set that the ratings are fitted from.
SETS = {"named": os.path.join(ROOT, "tests", "uci", "openings.txt"),
        "balanced": os.path.join(ROOT, "tests", "uci", "openings-balanced.txt")}
RATED_SET = "balanced"             # the set that the UCI_Elo settings play
RATED_SETS = ("named", "balanced")  # the sets whose games the levels' ratings are fitted from
LEVELS = ("L0", "L1", "L2")


def kept_section(path, heading):
    """The lines of path's section under heading, up to the next section,
    as they stand: a record that no run of this script measures (the
    blend's calibration, which engine/uci.h's BLEND_CHANCE copies)."""
    try:
        with open(path) as f:
            lines = f.read().split("\n")
    except FileNotFoundError:
        return []
    if heading not in lines:
        return []
    a = lines.index(heading)
    b = next((i for i in range(a + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[a:b]


def level_elo():
    """LEVEL_ELO of engine/uci.h: the levels' ratings that UCI_Elo is made of."""
    with open(os.path.join(ROOT, "engine", "uci.h")) as f:
        m = re.search(r"LEVEL_ELO\[\]\s*=\s*\{([^}]*)\}", f.read())
    return [int(v) for v in m.group(1).split(",")]


class Players:
    """The players by id (L0-L2 the levels, E<n> the bot at UCI_Elo n, SFE,
    SFS and SFF Stockfish), with their names and settings. Without programs
    (cli and stockfish None) only names and settings, for reading a record."""

    def __init__(self, cli, stockfish, min_elo=None):
        self.cli = cli
        self.stockfish = stockfish
        self.sf_name = self.bot_name = None
        self.min_elo = min_elo
        if stockfish:
            probe = cm.UciEngine([stockfish], "stockfish")
            self.sf_name = probe.id_name
            self.min_elo = probe.option_range("UCI_Elo")[0]
            probe.close()
        if cli:
            probe = cm.UciEngine([cli, "uci"], "velkaris-cli uci")
            self.bot_name = probe.id_name
            probe.close()

    def settings(self, pid, seed):
        """The options a player is started with, in the order they are set."""
        if pid.startswith("L"):
            return {"Level": pid[1], "Seed": seed}
        if pid.startswith("E"):
            return {"UCI_LimitStrength": "true", "UCI_Elo": pid[1:], "Seed": seed}
        if pid in ("SFE", "SFF"):
            return {"UCI_LimitStrength": "true", "UCI_Elo": self.min_elo}
        return {"Skill Level": 0}

    def pid(self, name):
        """The id of a player's name (the inverse of name)."""
        m = re.match(r"^Stockfish UCI_Elo (\d+)( at .*)?$", name)
        if m:
            return "SFF" if m.group(2) else "SFE"
        if name == "Stockfish Skill Level 0":
            return "SFS"
        m = re.match(r"^(level|UCI_Elo) (-?\d+)$", name)
        if not m:
            raise ValueError(f"not a player of this measurement: {name!r}")
        return ("L" if m.group(1) == "level" else "E") + m.group(2)

    def name(self, pid):
        fixed = {"L0": "level 0", "L1": "level 1", "L2": "level 2",
                 "SFE": f"Stockfish UCI_Elo {self.min_elo}", "SFS": "Stockfish Skill Level 0",
                 "SFF": f"Stockfish UCI_Elo {self.min_elo} at {SHORT_BASE_MS / 1000:g} s + {SHORT_INC_MS / 1000:g} s"}
        return fixed.get(pid) or f"UCI_Elo {pid[1:]}"

    def engine_name(self, pid):
        """The program behind a player, as its `id name` says."""
        return (self.sf_name if pid.startswith("SF") else self.bot_name) or "?"

    def start(self, pid, seed):
        opts = self.settings(pid, seed)
        if pid.startswith("SF"):
            return cm.UciEngine([self.stockfish], self.name(pid), opts, timeout=15)
        return cm.UciEngine([self.cli, "uci"], self.name(pid), opts, timeout=15)


def play_one(players, job, openings):
    a, b, oset, white_is_a, oi, seed = job[:6]
    wp, bp = (a, b) if white_is_a else (b, a)
    engines = []
    rec = {"white": wp, "black": bp, "set": oset, "opening": oi, "seed": seed}
    try:
        # The referee is closed with the engines, and a start that fails is
        # the game's error like any other, so the worker goes on.
        engines.append(cm.Referee(players.stockfish))
        referee = engines[0]
        w = players.start(wp, seed)
        engines.append(w)
        bl = players.start(bp, seed + 1)
        engines.append(bl)
        short = "SFF" in (a, b)
        clock = cm.Limits(base_ms=SHORT_BASE_MS if short else BASE_MS, inc_ms=SHORT_INC_MS if short else INC_MS)
        line = openings[oset][oi]
        name = f"{players.name(wp)} - {players.name(bp)}, {oset} opening {oi} ({line[0]}), seed {seed}"
        rec["date"] = time.strftime("%Y.%m.%d", time.gmtime())
        g = cm.play_uci_game(referee, name, w, bl, {"w": clock, "b": clock}, opening=line[1], move_cap=MOVE_CAP)
        rec.update(result=g.result, reason=g.reason, plies=len(g.moves), sans=g.sans, error="")
    except cm.MatchError as e:
        rec.update(result="", reason="", plies=0, sans=[], error=str(e))
    finally:
        for e in engines:
            e.close()
    return rec


def blend_settings(elos, per_gap=3):
    """UCI_Elo values between the levels' ratings, per_gap in each gap
    between two levels, evenly spaced and rounded to 10."""
    out = []
    for lo, hi in zip(elos, elos[1:]):
        for k in range(1, per_gap + 1):
            out.append(int(round((lo + (hi - lo) * k / (per_gap + 1)) / 10.0)) * 10)
    return out


def make_plan(elos, scale, per_gap=3):
    """[(a, b, opening set, games)]: what the measurement plays. The games
    against Stockfish take seconds each, the others a fraction of one.
    Each UCI_Elo setting plays both levels around it."""
    n = lambda g: max(2, int(round(g * scale)))  # noqa: E731
    plan = [("L2", "SFE", "named", n(222)), ("L2", "SFS", "named", n(111)),
            ("L2", "SFE", RATED_SET, n(300)), ("L1", "SFE", RATED_SET, n(120)), ("L0", "SFE", RATED_SET, n(30)),
            ("L2", "SFS", RATED_SET, n(150)),
            ("L1", "L0", RATED_SET, n(800)), ("L2", "L0", RATED_SET, n(800)), ("L2", "L1", RATED_SET, n(800)),
            ("L2", "SFF", RATED_SET, n(300))]
    for e in blend_settings(elos, per_gap):
        k = max(i for i in range(len(elos) - 1) if elos[i] <= e)
        for lv in (k, k + 1):
            plan.append((f"E{e}", f"L{lv}", RATED_SET, n(600)))
    return plan


def group(p):
    """The part of the plan a pairing belongs to: the UCI_Elo settings',
    the short clock's, or the levels' (against Stockfish and each other)."""
    return ("settings" if p[0].startswith("E") or p[1].startswith("E") else
            "clock" if "SFF" in p[:2] else "levels")


def deterministic(a, b):
    return a in ("L1", "L2") and b in ("L1", "L2")


class Scheduler:
    """Hands out the games of the plan: each pairing plays its opening set
    in turn, each opening with both colours, the pairing least far through
    its number first, until every pairing has played its number or the
    time is up. Levels 1 and 2 play the same game from the same opening,
    so their pairing plays each opening once with each colour at most.
    Games kept from an earlier run (done) count towards the numbers."""

    def __init__(self, openings, plan, deadline, done, first_seed=1000, known=()):
        self.openings = openings
        self.quota = {}
        for a, b, s, g in plan:
            cap = 2 * len(openings[s]) if deterministic(a, b) else g
            self.quota[(a, b, s)] = min(g, cap)
        self.deadline = deadline
        # Every pairing of the whole plan, so that a kept game of a group
        # not played now is filed under its pairing whatever its colours.
        self.known = list(self.quota) + [k for k in known if k not in self.quota]
        self.done = {p: [] for p in self.quota}
        for r in done:
            key = self.key(r)
            self.done.setdefault(key, []).append(r)
        self.issued = {p: len(self.done[p]) for p in self.quota}
        self.lock = threading.Lock()
        self.seed = max([first_seed] + [int(r["seed"]) + 2 for r in done])
        self.seed += self.seed % 2

    def key(self, r):
        for a, b, s in self.known:
            if r["set"] == s and {r["white"], r["black"]} == {a, b}:
                return (a, b, s)
        return tuple(sorted((r["white"], r["black"]))) + (r["set"],)

    def next_job(self):
        with self.lock:
            if time.monotonic() > self.deadline:
                return None
            open_ = [p for p in self.quota if self.issued[p] < self.quota[p]]
            if not open_:
                return None
            p = min(open_, key=lambda q: self.issued[q] / self.quota[q])
            k = self.issued[p]
            self.issued[p] += 1
            self.seed += 2
            return (p[0], p[1], p[2], k % 2 == 0, (k // 2) % len(self.openings[p[2]]), self.seed)

    def record(self, rec):
        with self.lock:
            self.done[self.key(rec)].append(rec)


def wdl(recs, a):
    w = d = l = 0
    for r in recs:
        if r["error"]:
            continue
        if r["result"] == "1/2-1/2":
            d += 1
        elif (r["result"] == "1-0") == (r["white"] == a):
            w += 1
        else:
            l += 1
    return w, d, l


def elo_gap(first, second):
    """The Elo of record first (w, d, l) minus that of record second, each
    from its score, with the 95 % interval of the difference (the two
    standard errors combined, each turned into Elo at its own score);
    None when a score is 0 or 100 %."""
    out = []
    for w, d, l in (first, second):
        n = w + d + l
        s = (w + d / 2) / n if n else 0
        if not 0 < s < 1:
            return None
        var = (w * (1 - s) ** 2 + d * (0.5 - s) ** 2 + l * s ** 2) / n
        out.append((elo(s), 400 / math.log(10) * math.sqrt(var / n) / (s * (1 - s))))
    gap = out[0][0] - out[1][0]
    half = Z * math.hypot(out[0][1], out[1][1])
    return gap, gap - half, gap + half


def interval_text(e, lo, hi, signed=True):
    f = (lambda v: f"{v:+.0f}".replace("-", "−")) if signed else (lambda v: f"{v:.0f}")
    lo_t = f(lo) if lo is not None else "−∞"
    hi_t = f(hi) if hi is not None else "+∞"
    if e is None:
        return "not determined" if lo is None and hi is None else f"open: [{lo_t}, {hi_t}]"
    return f"{f(e)} [{lo_t}, {hi_t}]"


# ---- the record ------------------------------------------------------------

# Every game of a run, with its moves, in standard PGN (gzip, written
# without a name or time in its header, so that the same games give the
# same bytes). The measurement that docs/strength.md reports was played
# before its moves were kept: its games are in OLD_RECORD, a table without
# moves, and RECORD holds those of its games that can be played again
# (--replay): the bot's games against itself, which its seeds decide.
RECORD = "strength-games.pgn.gz"
OLD_RECORD = "strength-games.csv"
EVENT = "Velkaris strength measurement"


def read_games(path, players):
    """The games of the old record, strength-games.csv, by player id. Its
    set is named (tests/uci/openings.txt) or balanced
    (openings-balanced.txt), its opening the line in that file counted
    from 0 (comments left out), its seed White's (Black's is one more)."""
    out = []
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            out.append({"white": players.pid(row["white"]), "black": players.pid(row["black"]),
                        "set": row["set"], "opening": int(row["opening"]), "seed": int(row["seed"]),
                        "result": row["result"], "reason": row["reason"], "plies": int(row["plies"]),
                        "error": ""})
    return out


def termination(reason):
    """The PGN Termination tag's standard value for a reason the game ended."""
    if reason == "loss on time":
        return "time forfeit"
    return "adjudication" if reason.startswith("move cap") else "normal"


def time_control(pid_a, pid_b):
    short = "SFF" in (pid_a, pid_b)
    base, inc = (SHORT_BASE_MS, SHORT_INC_MS) if short else (BASE_MS, INC_MS)
    return f"{base / 1000:g}+{inc / 1000:g}"


def settings_text(opts):
    return "; ".join(f"{k} {v}" for k, v in opts.items())


def game_pgn(rec, players, openings, round_no, event=EVENT):
    """One game of a run as PGN: the Seven Tag Roster, then each player's
    program (its `id name`) and the options it was started with, the
    clock, the opening (its set, its line there counted from 0, its name
    and its plies, which are the first moves of the movetext), the plies,
    the Termination tag; the reason the game ended is the comment before
    the result."""
    wp, bp, seed = rec["white"], rec["black"], rec["seed"]
    name, moves = openings[rec["set"]][rec["opening"]]
    tags = [("Event", event), ("Site", "?"), ("Date", rec.get("date") or "????.??.??"),
            ("Round", round_no), ("White", players.name(wp)), ("Black", players.name(bp)),
            ("Result", rec["result"]),
            ("WhiteEngine", rec.get("white_engine") or players.engine_name(wp)),
            ("WhiteSettings", settings_text(players.settings(wp, seed))),
            ("BlackEngine", rec.get("black_engine") or players.engine_name(bp)),
            ("BlackSettings", settings_text(players.settings(bp, seed + 1))),
            ("TimeControl", time_control(wp, bp)), ("OpeningSet", rec["set"]),
            ("OpeningIndex", rec["opening"]), ("Opening", name), ("OpeningPlies", len(moves)),
            ("PlyCount", rec["plies"]), ("Termination", termination(rec["reason"]))]
    return cm.pgn_game(tags, rec["sans"], rec["result"], rec["reason"])


def write_record(recs, players, openings, path):
    """The games as PGN, gzip-compressed without a name or time. A game
    keeps its Round (one read from a record, or replayed: its row in the
    old record); a new game's counts on from the highest kept."""
    rounds = [int(r["round"]) for r in recs if r.get("round")]
    new = iter(range(max(rounds, default=0) + 1, max(rounds, default=0) + len(recs) + 1))
    text = "".join(game_pgn(r, players, openings, r.get("round") or next(new), r.get("event") or EVENT)
                   for r in recs)
    with open(path, "wb") as f:
        f.write(gzip.compress(text.encode("utf-8"), compresslevel=9, mtime=0))


def read_pgn_file(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8") as f:
        return cm.read_pgn(f.read())


def record_players(names):
    """Players without programs, on the anchor's UCI_Elo that the players'
    names in a record show."""
    elos = {int(m.group(1)) for n in names for m in [re.match(r"^Stockfish UCI_Elo (\d+)", n)] if m}
    if len(elos) > 1:
        raise ValueError(f"the record holds Stockfish at several lowest UCI_Elo settings: {sorted(elos)}")
    return Players(None, None, elos.pop() if elos else None)


def pgn_names(games):
    return {g["tags"][side] for g in games for side in ("White", "Black")}


def records_of_pgn(games, players):
    """The read PGN games as the script's records (by player id)."""
    out = []
    for g in games:
        t = g["tags"]
        wp, bp = players.pid(t["White"]), players.pid(t["Black"])
        seeds = {side: dict(o.rsplit(" ", 1) for o in t[f"{side}Settings"].split("; ")).get("Seed")
                 for side in ("White", "Black")}
        seed = int(seeds["White"]) if seeds["White"] else int(seeds["Black"]) - 1
        reason = g["comments"][-1] if g["comments"] else ""
        out.append({"white": wp, "black": bp, "set": t["OpeningSet"], "opening": int(t["OpeningIndex"]),
                    "seed": seed, "result": t["Result"], "reason": reason, "plies": len(g["moves"]),
                    "sans": g["moves"], "date": t["Date"], "white_engine": t.get("WhiteEngine"),
                    "black_engine": t.get("BlackEngine"), "round": t["Round"], "event": t["Event"],
                    "error": ""})
    return out


def load_record(path):
    """(players, records) of a record alone: the PGN, or the old CSV."""
    if path.endswith(".csv"):
        with open(path, newline="") as f:
            players = record_players({row[k] for row in csv.DictReader(f) for k in ("white", "black")})
        return players, read_games(path, players)
    games = read_pgn_file(path)
    players = record_players(pgn_names(games))
    return players, records_of_pgn(games, players)


def score_table(s, sets):
    table = {}
    for (a, b, st), recs in s.done.items():
        if st not in sets:
            continue
        w, d, l = wdl(recs, a)
        if w + d + l:
            for x, y, sc in ((a, b, w + d / 2), (b, a, l + d / 2)):
                old = table.get((x, y), (0, 0))
                table[(x, y)] = (old[0] + sc, old[1] + w + d + l)
    return table


def compute_ratings(s, players, elos):
    """The levels' and Stockfish's ratings, from their own games; then each
    UCI_Elo setting's, from its games against the levels held at theirs.
    A record without a game against the anchor (the bot's games alone)
    cannot place the levels: they are then held at elos (LEVEL_ELO), and
    Stockfish's players are left out. Returns (ratings, held)."""
    table = score_table(s, RATED_SETS)
    own = {k: v for k, v in table.items() if group(k) == "levels"}
    held = not any("SFE" in k for k in own)
    if held:
        fit = {p: (elos[int(p[1])], None, None) for p in LEVELS}
    else:
        ids = sorted({x for k in own for x in k} | {"SFE"})
        fit = fit_ratings(ids, "SFE", players.min_elo, own)
        for p in LEVELS + ("SFS",):
            fit.setdefault(p, (None, None, None))
    for e in sorted({k[0] for k in table if k[0].startswith("E")}):
        opp = [(fit[j][0], sc, n) for (i, j), (sc, n) in table.items() if i == e and fit.get(j, (None,))[0] is not None]
        fit[e] = fit_one(opp)
    return fit, held


def pairing_rows(s):
    rows = []
    for (a, b, st), recs in s.done.items():
        w, d, l = wdl(recs, a)
        n = w + d + l
        if n:
            rows.append(((a, b, st), n, w, d, l, (w + d / 2) / n, *pairing_interval(w, d, l)))
    return rows


def ratings_lines(players, elos, ratings, held, rows):
    """The sections of the ratings: the levels' and Stockfish's, and the
    UCI_Elo settings'."""
    settings = sorted({int(p[1:]) for p in ratings if p.startswith("E")})
    L = []
    L.append("## Ratings")
    L.append("")
    if held:
        L.append("The record holds no game against Stockfish, so the levels are held at `LEVEL_ELO`.")
        L.append("")
    L.append("| player | rating, 95% interval | in `LEVEL_ELO` (engine/uci.h) | the game's label |")
    L.append("|---|---|---|---|")
    for p in LEVELS + (() if held else ("SFS", "SFE")):
        e, lo, hi = ratings[p]
        label = str(LABELS[p]) if p in LABELS else ""
        used = str(elos[int(p[1])]) if p in LEVELS else ""
        text = ("anchor, fixed" if p == "SFE" else "held" if held else interval_text(e, lo, hi, signed=False))
        L.append(f"| {players.name(p)} | {text} | {used} | {label} |")
    L.append("")
    if settings:
        L.append("## UCI_Elo between the levels")
        L.append("")
        L.append("Each setting played the two levels around it; its rating is fitted from those games")
        L.append("with the levels held at their ratings above (which are `LEVEL_ELO`), so its interval")
        L.append("is the setting's own uncertainty on the levels' scale.")
        L.append("")
        L.append("| UCI_Elo | games | measured rating, 95% interval | setting inside the interval |")
        L.append("|---|---|---|---|")
        for v in settings:
            e, lo, hi = ratings[f"E{v}"]
            games = sum(r[1] for r in rows if r[0][0] == f"E{v}")
            inside = "yes" if lo is not None and hi is not None and lo <= v <= hi else "no"
            L.append(f"| {v} | {games} | {interval_text(e, lo, hi, signed=False)} | {inside} |")
        measured = [ratings[f"E{v}"][0] for v in settings]
        ordered = all(x is not None and y is not None and x < y for x, y in zip(measured, measured[1:]))
        L.append("")
        L.append(f"The measured ratings are {'' if ordered else 'not '}in the order of the settings.")
        L.append("")
    return L


def fit_one(opponents):
    """The maximum likelihood rating of a player from its scores against
    opponents of known rating [(rating, score, games)], with ±1.96 standard
    errors (the observed information); the likelihood-ratio bound when it
    lost or won every game."""
    s = sum(sc for _, sc, _ in opponents)
    n = sum(g for _, _, g in opponents)
    if not n:
        return (None, None, None)
    if s == 0 or s == n:
        return lr_bound([(r, g) for r, _, g in opponents], "low" if s == 0 else "high")
    r = sum(rj * g for rj, _, g in opponents) / n
    for _ in range(100):
        grad = sum(C * (sc - g * expected(r, rj)) for rj, sc, g in opponents)
        info = sum(C * C * g * expected(r, rj) * (1 - expected(r, rj)) for rj, _, g in opponents)
        step = max(-400, min(400, grad / info))
        r += step
        if abs(step) < 1e-6:
            break
    se = 1 / math.sqrt(info)
    return (r, r - Z * se, r + Z * se)


def run_games(players, openings, count, next_job, record, on_progress):
    """Plays next_job()'s games, count at once, until it gives None; each
    game's record goes to record(job, rec), and on_progress() is called
    once a minute."""
    def worker():
        while True:
            job = next_job()
            if job is None:
                return
            started = time.monotonic()
            rec = play_one(players, job, openings)
            rec["seconds"] = time.monotonic() - started
            record(job, rec)

    threads = [threading.Thread(target=worker) for _ in range(count)]
    for t in threads:
        t.start()
    last = time.monotonic()
    while any(t.is_alive() for t in threads):
        time.sleep(1)
        if time.monotonic() - last > 60:
            last = time.monotonic()
            on_progress()
    for t in threads:
        t.join()


def kept_records(s):
    with s.lock:
        return [r for p in s.done for r in s.done[p] if not r["error"]]


def replay(args, players, openings):
    """Plays the bot's own games of the old record again from their seeds
    and openings, and keeps each whose result, reason and plies are the
    record's, with its moves; Round is the game's row in the CSV."""
    rows = read_games(args.replay, players)
    bot = [(k + 1, r) for k, r in enumerate(rows)
           if not r["white"].startswith("SF") and not r["black"].startswith("SF")]
    if args.games:
        bot = bot[:args.games]
    todo = list(bot)
    lock = threading.Lock()
    done, differ = {}, []

    def next_job():
        with lock:
            if not todo:
                return None
            row, r = todo.pop(0)
            return (r["white"], r["black"], r["set"], True, r["opening"], r["seed"], row)

    def record(job, rec):
        row = job[-1]
        old = rows[row - 1]
        with lock:
            fields = ("result", "reason", "plies")
            if rec["error"] or [rec[k] for k in fields] != [old[k] for k in fields]:
                differ.append((row, old, rec))
                print(f"row {row}: recorded {old['result']} {old['reason']} {old['plies']} plies, "
                      f"played {rec['result']} {rec['reason']} {rec['plies']} plies {rec['error']}", flush=True)
            else:
                done[row] = dict(rec, round=row, event=f"{EVENT}, replayed from {OLD_RECORD}")

    print(f"{len(rows)} games in {args.replay}; replaying the {len(bot)} between the bot's own players", flush=True)
    t0 = time.monotonic()
    run_games(players, openings, args.jobs, next_job, record,
              lambda: print(f"  {len(done) + len(differ)} games, {(time.monotonic() - t0) / 60:.1f} min", flush=True))
    order = sorted(done)
    out = os.path.join(args.out, RECORD)
    write_record([done[k] for k in order], players, openings, out)
    print(f"{len(done)} games the same as recorded, {len(differ)} not, in {(time.monotonic() - t0) / 60:.1f} "
          f"minutes; written to {out}")
    return 1 if differ else 0


def ratings_of_record(path, elos):
    """The ratings' sections from a record alone (the PGN, or the old CSV)."""
    players, recs = load_record(path)
    known = [(a, b, st) for a, b, st, _ in make_plan(elos, 1.0)]
    s = Scheduler({}, [], 0, recs, known=known)
    ratings, held = compute_ratings(s, players, elos)
    return "\n".join(ratings_lines(players, elos, ratings, held, pairing_rows(s)))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", help="velkaris-cli (for playing games)")
    ap.add_argument("--stockfish", default=cm.find_program("stockfish"))
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2, help="games at once (one per core)")
    ap.add_argument("--minutes", type=float, default=60, help="stop handing out games after this (60)")
    ap.add_argument("--scale", type=float, default=1.0, help="play this share of every pairing's games (1)")
    ap.add_argument("--only", choices=("all", "levels", "clock", "settings"), default="all",
                    help="play only the levels' pairings, or only that against Stockfish on a short clock, "
                         "or only the UCI_Elo settings' (all)")
    ap.add_argument("--per-gap", type=int, default=3, help="UCI_Elo settings between two levels (3)")
    ap.add_argument("--resume", action="store_true",
                    help=f"keep the games of {RECORD} in --out and play what the plan still lacks; "
                         "with --only, that group's games are played afresh and the others' kept")
    ap.add_argument("--first-seed", type=int, default=1000,
                    help="the games' seeds count on from here, or from the last kept game's (1000)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"), help=f"where strength.md/.svg and {RECORD} go")
    ap.add_argument("--ratings", metavar="RECORD",
                    help="play nothing: print the ratings' sections from a record alone "
                         f"({RECORD}, or the old {OLD_RECORD})")
    ap.add_argument("--replay", metavar="CSV",
                    help=f"play the bot's own games of an old {OLD_RECORD} again from their seeds, check each "
                         f"against it and write those that agree, with their moves, to {RECORD} in --out")
    ap.add_argument("--games", type=int, help="with --replay: only the first this many")
    args = ap.parse_args()
    elos = level_elo()
    if args.ratings:
        print(ratings_of_record(args.ratings, elos))
        return 0
    if not args.cli:
        ap.error("--cli is needed to play games")
    openings = {s: cm.load_openings(path) for s, path in SETS.items()}
    players = Players(args.cli, args.stockfish)
    if args.replay:
        return replay(args, players, openings)
    plan = [p for p in make_plan(elos, args.scale, args.per_gap)
            if args.only == "all" or group(p) == args.only]
    path = os.path.join(args.out, RECORD)
    kept = records_of_pgn(read_pgn_file(path), players) if args.resume and os.path.exists(path) else []
    # The group played now starts afresh; the others' games are kept.
    kept = [r for r in kept if args.only == "all" or group((r["white"], r["black"])) != args.only]
    t0 = time.monotonic()
    known = [(a, b, st) for a, b, st, _ in make_plan(elos, args.scale, args.per_gap)]
    sched = Scheduler(openings, plan, t0 + args.minutes * 60, kept, args.first_seed, known)
    errors = []
    print(f"{players.sf_name}: lowest UCI_Elo {players.min_elo}; {args.jobs} games at once, "
          f"up to {args.minutes:g} minutes; {len(kept)} games kept", flush=True)

    def record(job, rec):
        sched.record(rec)
        if rec["error"]:
            errors.append(rec["error"])
            print(f"ERROR: {rec['error']}", flush=True)

    def progress():
        n = sum(len(v) for v in sched.done.values()) - len(kept)
        print(f"  {n} games, {(time.monotonic() - t0) / 60:.1f} min", flush=True)
        write_record(kept_records(sched), players, openings, path + ".part")

    run_games(players, openings, args.jobs, sched.next_job, record, progress)
    elapsed = time.monotonic() - t0
    played = sum(len(v) for v in sched.done.values()) - len(kept)
    # The games first, so that they are kept whatever befalls the report.
    os.makedirs(args.out, exist_ok=True)
    write_record(kept_records(sched), players, openings, path)
    report(sched, players, elos, openings, elapsed, played, len(kept), args, errors)
    if os.path.exists(path + ".part"):
        os.remove(path + ".part")
    return 0


def report(s, players, elos, openings, elapsed, played, kept, args, errors):
    rows = pairing_rows(s)
    ratings, held = compute_ratings(s, players, elos)
    settings = sorted({int(p[1:]) for p in ratings if p.startswith("E")})
    total = sum(r[1] for r in rows)
    reasons = {}
    for recs in s.done.values():
        for r in recs:
            if not r["error"]:
                reasons[r["reason"]] = reasons.get(r["reason"], 0) + 1
    L = []
    L.append("# How strong is the bot")
    L.append("")
    runs = f"{played} games in {elapsed / 60:.1f} minutes, {args.jobs} at once on {os.cpu_count()} cores"
    if kept and played:
        runs = f"{total} games: {kept} kept from earlier runs and {runs}"
    elif kept:
        runs = f"{total} games, kept in `{RECORD}` from the runs that played them"
    L.append(f"Measured by `scripts/strength.sh`: {runs}; {players.sf_name}, velkaris-cli `uci`. "
             f"The numbers are Elo on Stockfish's `UCI_Elo` scale, anchored at its lowest setting "
             f"({players.min_elo}).")
    L.append("")
    L.append("![Each level's and each UCI_Elo setting's rating with its 95% interval](strength.svg)")
    L.append("")
    L += ratings_lines(players, elos, ratings, held, rows)
    L += kept_section(os.path.join(args.out, "strength.md"), "## The blend's chances")
    L.append("## Against Stockfish: the opening sets, the anchor and the clock")
    L.append("")
    L.append(f"The same pairings from the {len(openings['named'])} short named lines of `tests/uci/openings.txt` "
             f"(6 plies nearly all) and from the {len(openings[RATED_SET])} balanced openings of "
             f"`tests/uci/openings-balanced.txt` (8 plies, drawn by `scripts/make_openings.py`). "
             f"The rating is {players.min_elo} plus the pairing's Elo difference, from that pairing alone.")
    L.append("")
    L.append("| pairing | openings | games | W / D / L | score | rating, 95% interval |")
    L.append("|---|---|---|---|---|---|")
    for (a, b, st), n, w, d, l, sc, e, lo, hi in sorted(rows, key=lambda r: (r[0][0], r[0][1], r[0][2])):
        if b in ("SFE", "SFS", "SFF") and a in ("L1", "L2"):
            shift = lambda v: None if v is None else v + players.min_elo  # noqa: E731
            L.append(f"| {players.name(a)} – {players.name(b)} | {st} | {n} | {w} / {d} / {l} | {100 * sc:.1f} % | "
                     f"{interval_text(shift(e), shift(lo), shift(hi), signed=False)} |")
    L.append("")
    def rec(a, b, st):
        return wdl(s.done.get((a, b, st), []), a)

    sfe, sfs, sff = players.name("SFE"), players.name("SFS"), players.name("SFF")
    checks = [
        (f"level 2 against {sfe}: from the named lines, less from the balanced openings",
         rec("L2", "SFE", "named"), rec("L2", "SFE", RATED_SET)),
        (f"level 2 against {sfs}: from the named lines, less from the balanced openings",
         rec("L2", "SFS", "named"), rec("L2", "SFS", RATED_SET)),
        (f"{sfs}, less {sfe}: from level 2's scores against them, balanced openings",
         rec("L2", "SFE", RATED_SET), rec("L2", "SFS", RATED_SET)),
        (f"{sfs}, less {sfe}: the same from the named lines",
         rec("L2", "SFE", "named"), rec("L2", "SFS", "named")),
        (f"{sff}, less at 10 s + 0.1 s: from level 2's scores, balanced openings",
         rec("L2", "SFE", RATED_SET), rec("L2", "SFF", RATED_SET)),
    ]
    L.append("Differences, each from two of the records above, with the 95 % interval of the difference:")
    L.append("")
    L.append("| difference | Elo, 95% interval |")
    L.append("|---|---|")
    for text, first, second in checks:
        if sum(first) and sum(second):
            gap = elo_gap(first, second)
            L.append(f"| {text} | {interval_text(*gap) if gap else 'not determined (a score of 0 or 100 %)'} |")
    L.append("")
    L.append(FINDINGS)
    L.append("")
    L.append("## Pairings")
    L.append("")
    L.append("Elo difference of the first player over the second, with its 95% interval;")
    L.append("∞ marks an open end (a score of 0 or 100 %, or an endpoint that reaches it).")
    L.append("")
    L.append("| pairing | openings | games | W / D / L | score | Elo difference, 95% interval |")
    L.append("|---|---|---|---|---|---|")
    for (a, b, st), n, w, d, l, sc, e, lo, hi in rows:
        L.append(f"| {players.name(a)} – {players.name(b)} | {st} | {n} | {w} / {d} / {l} | "
                 f"{100 * sc:.1f} % | {interval_text(e, lo, hi)} |")
    L.append("")
    L.append("How the games ended: " + ", ".join(f"{k} {v}" for k, v in sorted(reasons.items())) + ".")
    if errors:
        L.append(f"{len(errors)} games stopped on a fault and are not counted; the first: {errors[0]}")
    L.append("")
    L.append("## Method")
    L.append("")
    L.append(METHOD.format(base=BASE_MS / 1000, inc=INC_MS / 1000, sbase=SHORT_BASE_MS / 1000,
                           sinc=SHORT_INC_MS / 1000, cap=MOVE_CAP, n_named=len(openings["named"]),
                           n_bal=len(openings[RATED_SET]), min_elo=players.min_elo))
    L.append(RECORD_TEXT)
    md = "\n".join(L) + "\n"
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "strength.md"), "w") as f:
        f.write(md)
    with open(os.path.join(args.out, "strength.svg"), "w") as f:
        f.write(svg(ratings, players, settings))
    print(md)


FINDINGS = """\
**Why 0.4.0's ratings were lower than outside matches found** (the run of
2027-01-02; the figures are in the tables above). 0.4.0's note put level 2
at 813 [714, 911]: against `UCI_Elo` 1350 it had scored 4.1 % in 254 games
from the named lines, against `Skill Level` 0 8.2 % in 134. A player's own
runner found 12.5 % ± 6.3 in 100 games from 25 openings of 6 plies, about
1012, and could not tell the two Stockfish settings apart.

- **The opening set is not it.** From the 111 named lines and from the 400
  balanced openings level 2 scored the same against either setting: the
  differences above are near 0 and well inside their intervals. What the
  set does change is how many different games the bot plays: levels 1 and
  2 choose without chance, so N openings with both colours give only 2N
  lines of the bot's own moves; 25 openings are 50 lines, and a few of
  them that suit or do not suit the bot move such a result more than the
  chance in Stockfish's moves alone would. Level 2's games against the
  anchor here are 522 lines, from 261 openings.
- **Chance, and a rule that stopped on the results.** The same pairing from
  the same named lines scored 7.2 % here against 0.4.0's 4.1 %, about
  100 Elo apart, 1.4 times the two standard errors combined: 0.4.0's
  figure was on the low side by chance, and the player's on the high side
  (12.5 % ± 6.3 holds 7.2 %). 0.4.0's run also stopped each pairing once
  its interval was narrow enough, a rule that looks at the results; here
  every pairing plays a number of games fixed beforehand.
- **The anchor is Skill Level 0.** Stockfish 15.1 turns `UCI_Elo` 1350 into
  a skill level of about 0.01 (((1350 − 1346.6)/143.4)^(1/0.806)), and any
  skill level below 1 plays as `Skill Level` 0: it searches with four
  principal variations, takes its move from the depth-1 iteration (each of
  the four scores pushed by a random amount of up to about a pawn, and
  held back by its distance from the best) and plays that move however
  long it goes on searching. The two settings are one player; the
  differences between them above are inside their intervals, and 0.4.0's
  120 Elo between them was chance (its interval held 1350).
- **The clock may matter a little.** The move comes from depth 1 whatever
  the clock, but that search reads what Stockfish searched on the moves
  before, in its hash table. On a clock of 1 s + 0.01 s it searched less,
  and level 2 scored more against it: the last row of differences, about
  90 Elo, its interval reaching just to 0, so not beyond chance here. A
  runner with a shorter clock, or a slower or busier machine, would so
  meet a somewhat weaker anchor and find a stronger bot; the player's
  clock is not known. These games ran on a machine shared with other
  work (about 16 busy processes on 15 cores).
"""

METHOD = """\
- **Players.** The bot at levels 0, 1 and 2 (velkaris-cli `uci`, option
  `Level`; search depth 1, 2 and 3, level 0 playing a random legal move half
  of the time), and at `UCI_LimitStrength true` with `UCI_Elo` settings at
  a quarter, a half and three quarters of the way between two levels'
  ratings (`LEVEL_ELO`), rounded to 10; each from the `Seed` given for the
  game and recorded with the game (see the record below). Stockfish with
  `UCI_LimitStrength true` and the lowest `UCI_Elo` it accepts ({min_elo},
  read from its `uci` option line), the anchor; Stockfish at `Skill Level 0`
  (full strength otherwise); and the anchor's setting on a short clock.
- **Time control.** Both sides get a game clock of {base:g} s + {inc:g} s a
  move (`go wtime btime winc binc`), kept by the script; the short clock
  is {sbase:g} s + {sinc:g} s for both sides. The bot answers at once
  whatever the clock; running out of time loses the game (it did not
  happen unless the ending list above says so).
- **Games.** Each pairing plays its opening set in turn, each opening with
  both colours: the {n_bal} balanced openings of
  `tests/uci/openings-balanced.txt` (8 plies each, drawn by
  `scripts/make_openings.py`: at every ply a move that Stockfish at depth 8
  rates within 40 centipawns of its best, the end within 60 centipawns of
  equal at depth 10), or the {n_named} short named lines of
  `tests/uci/openings.txt` (6 plies nearly all). Levels 1 and 2 choose
  their moves without chance, so the same opening gives the same game, and
  their pairing plays each opening once with each colour. Every move is
  checked by a separate Stockfish (its legal move list); a game ends by
  checkmate, stalemate, threefold repetition, the fifty-move rule,
  insufficient material, or loss on time, and is called a draw after
  {cap} plies.
- **A pairing's interval.** The score s (win 1, draw ½, loss 0) and its
  standard error over the games give s ± 1.96·SE, turned into Elo by
  −400·log10(1/s − 1). An end beyond 0 or 100 % is open (∞); with a score
  of exactly 0 or 100 % the closed end is the exact binomial 97.5 % bound.
- **Ratings.** The levels' and Stockfish's: one maximum-likelihood fit of
  their games from both opening sets to the Elo model (expected score
  1/(1 + 10^((Rb − Ra)/400)), a draw counted as half a win and half a
  loss), with Stockfish at UCI_Elo {min_elo} fixed at {min_elo}; the
  intervals are ±1.96 standard errors from the inverse of the observed
  information. They leave out the uncertainty of Stockfish's own
  calibration. A player who lost every game has no finite estimate; it
  gets the one-sided likelihood-ratio bound instead (where the likelihood
  of its record falls to exp(−1.92), the others held at their estimates).
  A `UCI_Elo` setting's: the maximum-likelihood rating of its games against
  the two levels, held at their ratings, ±1.96 standard errors. The games
  on the short clock are in no fit.
- **The blend's chances.** `BLEND_CHANCE` in `engine/uci.h` was calibrated
  by a run of this script with a straight-line chance (a quarter, a half,
  three quarters of the way, a chance of 1/4, 1/2, 3/4): each setting's
  measured rating, as a share of the way between its two levels, gave the
  chance that reaches that share, and the table holds at each quarter of
  the way the chance read off the line through those points. The settings
  above were played after, with the table as it is.
- **How many games.** A fixed number per pairing (`make_plan` in
  `scripts/strength.py`, `--scale` to scale it), until the time bound;
  `--resume` keeps the games of `strength-games.pgn.gz`, but for the group
  played afresh with `--only`.
- **Scales.** These are engine ratings on Stockfish's `UCI_Elo` scale, not
  human ratings (FIDE or online): the two are different scales and do not
  convert one to one. The levels' labels 400, 1000 and 1600 are the game's
  own names for its buttons, not measurements.
"""


RECORD_TEXT = """\
## The record of the games

Every game is in `strength-games.pgn.gz`, with its moves: standard PGN,
gzip-compressed without a name or time in its header (as `gzip -n`), so
that the same games give the same bytes. `zcat` it for any PGN tool
(BayesElo and Ordo read PGN; Debian 12 packages neither, so the fit here is
the script's own). Each game has the Seven Tag Roster (`Date` the day it
was played, `White` and `Black` the players' names of the tables above);
`WhiteEngine` and `BlackEngine`, each program's `id name`;
`WhiteSettings` and `BlackSettings`, the options it was started with as
`name value` pairs split by `; ` (`Level 2; Seed 1002`,
`UCI_LimitStrength true; UCI_Elo 230; Seed 1015`, Stockfish's
`UCI_LimitStrength true; UCI_Elo 1350` or `Skill Level 0`);
`TimeControl` in seconds (`10+0.1`); `OpeningSet` (`named` or `balanced`),
`OpeningIndex` (its line in that file, counted from 0), `Opening` (the
line's name there) and `OpeningPlies`, the first moves of the movetext
that were the opening's; `PlyCount`; and `Termination`: `normal`,
`adjudication` (the move cap) or `time forfeit`. The reason the game
ended, as the tables name it (`checkmate`, `threefold repetition`, ...),
is the comment before the result. The moves are in SAN, written by the
referee (`tests/uci/chessmatch.py`) from the positions its Stockfish gave.

The ratings above come from the record alone:
`python3 scripts/strength.py --ratings docs/strength-games.pgn.gz` prints
the sections "Ratings" and "UCI_Elo between the levels" from it, playing
nothing. `tests/uci/test_chessmatch.py` (the `uci.harness` test) replays
games of the record through the referee to their recorded results, and
reads and writes the whole record back to the same bytes."""


def svg(ratings, players, settings):
    """Each level's and setting's rating as a dot with its 95 % interval as
    a bar; a setting's own value as a small diamond; open ends drawn as
    arrows to the edge."""
    rows = [("L0", "#c0392b"), ("L1", "#d68910"), ("L2", "#1e8449")]
    rows += [(f"E{v}", "#2e5fa8") for v in settings]
    rows += [("SFS", "#555"), ("SFE", "#000")]
    rows.sort(key=lambda r: (r[0].startswith("SF"), ratings[r[0]][0] if ratings[r[0]][0] is not None
                                                     else (ratings[r[0]][2] or 0)))
    vals = [v for p, _ in rows for v in ratings[p] if v is not None] + [players.min_elo] + list(settings)
    lo_axis = math.floor((min(vals) - 100) / 200) * 200
    hi_axis = math.ceil((max(vals) + 100) / 200) * 200
    row_h = 34
    W, left, right, top = 760, 210, 40, 40
    H = top + row_h * len(rows) + 60

    def x(v):
        return left + (v - lo_axis) / (hi_axis - lo_axis) * (W - left - right)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
           f'font-family="DejaVu Sans" font-size="13" stroke="none">',
           f'<rect width="{W}" height="{H}" fill="white"/>',
           f'<text x="{W / 2}" y="22" text-anchor="middle" font-size="15" font-weight="bold">'
           f'Estimated rating (Stockfish UCI_Elo scale) with 95% interval</text>']
    axis_y = top + row_h * len(rows) + 10
    for v in range(lo_axis, hi_axis + 1, 200):
        out.append(f'<line x1="{x(v):.1f}" y1="{top}" x2="{x(v):.1f}" y2="{axis_y}" stroke="#ddd"/>')
        out.append(f'<text x="{x(v):.1f}" y="{axis_y + 16}" text-anchor="middle" fill="#444">{v}</text>')
    out.append(f'<line x1="{left}" y1="{axis_y}" x2="{W - right}" y2="{axis_y}" stroke="#444"/>')
    for k, (p, colour) in enumerate(rows):
        y = top + 20 + row_h * k
        e, lo, hi = ratings[p]
        label = players.name(p) + (f" (label {LABELS[p]})" if p in LABELS else "")
        out.append(f'<text x="10" y="{y + 4}">{label}</text>')
        if p.startswith("E"):
            v = int(p[1:])
            out.append(f'<path d="M{x(v):.1f},{y - 6} l5,6 l-5,6 l-5,-6 z" fill="none" stroke="{colour}"/>')
        x_lo = x(lo) if lo is not None else left
        x_hi = x(hi) if hi is not None else W - right
        out.append(f'<line x1="{x_lo:.1f}" y1="{y}" x2="{x_hi:.1f}" y2="{y}" stroke="{colour}" stroke-width="3"/>')
        for v, xe, d in ((lo, x_lo, 1), (hi, x_hi, -1)):
            if v is not None:
                out.append(f'<line x1="{xe:.1f}" y1="{y - 7}" x2="{xe:.1f}" y2="{y + 7}" stroke="{colour}" stroke-width="2"/>')
            else:
                out.append(f'<path d="M{xe:.1f},{y} l{8 * d},-6 l0,12 z" fill="{colour}"/>')
        if e is not None:
            out.append(f'<circle cx="{x(e):.1f}" cy="{y}" r="5" fill="{colour}"/>')
            text = (f"{e:.0f} (anchor)" if p == "SFE" else f"{e:.0f} ({lo:.0f} to {hi:.0f})"
                    if lo is not None and hi is not None else f"{e:.0f}")
        else:
            text = (f"below {hi:.0f}" if lo is None and hi is not None else
                    f"above {lo:.0f}" if hi is None and lo is not None else "not determined")
        tx = x(e) if e is not None else (x_hi if hi is not None else x_lo)
        anchor = "start" if tx < W - 180 else "end"
        out.append(f'<text x="{tx + (8 if anchor == "start" else -8):.1f}" y="{y - 8}" '
                   f'text-anchor="{anchor}" fill="{colour}" font-size="11">{text}</text>')
    out.append(f'<text x="{W / 2}" y="{H - 8}" text-anchor="middle" fill="#666" font-size="11">'
               f'Diamonds: the UCI_Elo setting. Engine ratings, not human ones; 400, 1000 and 1600 are the '
               f'game\'s labels</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.exit(main())
