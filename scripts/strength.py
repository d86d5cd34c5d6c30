#!/usr/bin/env python3
"""strength.py: how strong the bot's three levels are, in Elo, measured in
games against Stockfish at its weakest settings and against each other.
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
import concurrent.futures
import csv
import math
import os
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
import chessmatch as cm  # noqa: E402

LABELS = {"L0": 400, "L1": 1000, "L2": 1600}   # the game's own button labels
BASE_MS, INC_MS = 10000, 100
MOVE_CAP = 300                                  # plies
Z = 1.959964                                    # two-sided 95%
C = math.log(10) / 400
MIN_GAMES = 40                                  # per pairing before it may stop
TARGET = 150                                    # Elo, each side of every closed interval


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


def closed_enough(e, lo, hi):
    """True when the interval is open-ended or narrower than the target."""
    if e is None or lo is None or hi is None:
        return True
    return max(e - lo, hi - e) < TARGET


def expected(ri, rj):
    return 1 / (1 + 10 ** ((rj - ri) / 400))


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
        return sum(n * math.log(1 - expected(x, rj) if side == "low" else expected(x, rj))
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


class Players:
    def __init__(self, cli, stockfish):
        self.cli = cli
        self.stockfish = stockfish
        probe = cm.UciEngine([stockfish], "stockfish")
        self.sf_name = probe.id_name
        self.min_elo = probe.option_range("UCI_Elo")[0]
        probe.close()
        self.names = {"L0": "level 0", "L1": "level 1", "L2": "level 2",
                      "SFE": f"Stockfish UCI_Elo {self.min_elo}", "SFS": "Stockfish Skill Level 0"}

    def start(self, pid, seed):
        if pid.startswith("L"):
            return cm.UciEngine([self.cli, "uci"], self.names[pid], {"Level": pid[1], "Seed": seed}, timeout=15)
        opts = ({"UCI_LimitStrength": "true", "UCI_Elo": self.min_elo} if pid == "SFE"
                else {"Skill Level": 0})
        return cm.UciEngine([self.stockfish], self.names[pid], opts, timeout=15)


def play_one(players, job, openings):
    a, b, white_is_a, oi, seed = job
    wp, bp = (a, b) if white_is_a else (b, a)
    engines = []
    try:
        # The referee is closed with the engines, and a start that fails is
        # the game's error like any other, so the worker goes on.
        engines.append(cm.Referee(players.stockfish))
        referee = engines[0]
        w = players.start(wp, seed)
        engines.append(w)
        bl = players.start(bp, seed + 1)
        engines.append(bl)
        clock = cm.Limits(base_ms=BASE_MS, inc_ms=INC_MS)
        name = f"{players.names[wp]} - {players.names[bp]}, opening {oi} ({openings[oi][0]}), seed {seed}"
        g = cm.play_uci_game(referee, name, w, bl, {"w": clock, "b": clock},
                             opening=openings[oi][1], move_cap=MOVE_CAP)
        return {"white": wp, "black": bp, "opening": oi, "seed": seed, "result": g.result,
                "reason": g.reason, "plies": len(g.moves), "error": ""}
    except cm.MatchError as e:
        return {"white": wp, "black": bp, "opening": oi, "seed": seed, "result": "",
                "reason": "", "plies": 0, "error": str(e)}
    finally:
        for e in engines:
            e.close()


PAIRINGS = [("L0", "SFE"), ("L1", "SFE"), ("L2", "SFE"), ("L0", "SFS"), ("L1", "SFS"), ("L2", "SFS"),
            ("L1", "L0"), ("L2", "L0"), ("L2", "L1")]


def deterministic(pair):
    return all(p in ("L1", "L2") for p in pair)


class Scheduler:
    """Hands out games: each pairing plays the openings in turn, each with
    both colours, and keeps on while its interval (or a rating it feeds)
    is wider than the target and the time lasts. The pairings still going
    share the workers' time evenly, so that a pairing of quick games (the
    levels against each other) plays many more games than one against
    Stockfish, whose games take seconds. Levels 1 and 2 play the same game
    from the same opening, so their pairing stops after every opening with
    both colours."""

    def __init__(self, openings, pairings, deadline, max_games):
        self.n_open = len(openings)
        self.pairings = pairings
        self.deadline = deadline
        self.max_games = max_games
        self.issued = {p: 0 for p in pairings}
        self.spent = {p: 0.0 for p in pairings}    # seconds of finished games
        self.done = {p: [] for p in pairings}
        self.wide = set(pairings)      # pairings still to narrow
        self.lock = threading.Lock()
        self.seed = 1000

    def share(self, p):
        finished = len(self.done[p])
        mean = self.spent[p] / finished if finished else 1.0
        return self.spent[p] + (self.issued[p] - finished) * mean

    def next_job(self):
        with self.lock:
            if time.monotonic() > self.deadline:
                return None
            open_ = [p for p in self.pairings
                     if (p in self.wide or self.issued[p] < MIN_GAMES)
                     and self.issued[p] < self.max_games
                     and not (deterministic(p) and self.issued[p] >= 2 * self.n_open)]
            if not open_:
                return None
            short = [p for p in open_ if self.issued[p] < MIN_GAMES]
            p = min(short, key=lambda q: self.issued[q]) if short else min(open_, key=self.share)
            k = self.issued[p]
            self.issued[p] += 1
            self.seed += 2
            return (p[0], p[1], k % 2 == 0, (k // 2) % self.n_open, self.seed)

    def record(self, pair, rec, seconds):
        with self.lock:
            self.done[pair].append(rec)
            self.spent[pair] += seconds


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


def interval_text(e, lo, hi, signed=True):
    f = (lambda v: f"{v:+.0f}".replace("-", "−")) if signed else (lambda v: f"{v:.0f}")
    lo_t = f(lo) if lo is not None else "−∞"
    hi_t = f(hi) if hi is not None else "+∞"
    if e is None:
        return "not determined" if lo is None and hi is None else f"open: [{lo_t}, {hi_t}]"
    return f"{f(e)} [{lo_t}, {hi_t}]"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", required=True, help="velkaris-cli")
    ap.add_argument("--stockfish", default=cm.find_program("stockfish"))
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2, help="games at once (one per core)")
    ap.add_argument("--minutes", type=float, default=30, help="stop handing out games after this (30)")
    ap.add_argument("--games", type=int, default=3000, help="at most this many games per pairing (3000)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"), help="where strength.md/.svg/-games.csv go")
    args = ap.parse_args()
    openings = cm.load_openings()
    players = Players(args.cli, args.stockfish)
    t0 = time.monotonic()
    sched = Scheduler(openings, PAIRINGS, t0 + args.minutes * 60, args.games)
    errors = []
    print(f"{players.sf_name}: lowest UCI_Elo {players.min_elo}; {args.jobs} games at once, "
          f"up to {args.minutes:g} minutes", flush=True)

    def worker():
        while True:
            job = sched.next_job()
            if job is None:
                return
            pair = (job[0], job[1])
            started = time.monotonic()
            rec = play_one(players, job, openings)
            sched.record(pair, rec, time.monotonic() - started)
            if rec["error"]:
                errors.append(rec["error"])
                print(f"ERROR: {rec['error']}", flush=True)
            update(sched, players)

    def update(s, players):
        with s.lock:
            for p in s.pairings:
                w, d, l = wdl(s.done[p], p[0])
                if w + d + l >= MIN_GAMES and closed_enough(*pairing_interval(w, d, l)):
                    s.wide.discard(p)
            # Keep the pairings of a level whose rating is still too wide.
            ratings = compute_ratings(s, players)
            for lv in ("L0", "L1", "L2"):
                e, lo, hi = ratings[lv]
                if not closed_enough(e, lo, hi):
                    for p in s.pairings:
                        if lv in p:
                            s.wide.add(p)

    last = [0.0]

    def progress():
        while any(t.is_alive() for t in threads):
            time.sleep(5)
            if time.monotonic() - last[0] > 60:
                last[0] = time.monotonic()
                n = sum(len(v) for v in sched.done.values())
                print(f"  {n} games, {(time.monotonic() - t0) / 60:.1f} min", flush=True)

    threads = [threading.Thread(target=worker) for _ in range(args.jobs)]
    for t in threads:
        t.start()
    progress()
    for t in threads:
        t.join()
    elapsed = time.monotonic() - t0
    report(sched, players, openings, elapsed, args, errors)


def compute_ratings(s, players):
    table = {}
    for (a, b), recs in s.done.items():
        w, d, l = wdl(recs, a)
        if w + d + l:
            table[(a, b)] = (w + d / 2, w + d + l)
            table[(b, a)] = (l + d / 2, w + d + l)
    ids = sorted({x for k in table for x in k} | {"SFE"})
    fit = fit_ratings(ids, "SFE", players.min_elo, table)
    for p in ("L0", "L1", "L2", "SFS"):
        fit.setdefault(p, (None, None, None))
    return fit


def report(s, players, openings, elapsed, args, errors):
    rows = []
    for p in s.pairings:
        w, d, l = wdl(s.done[p], p[0])
        n = w + d + l
        if not n:
            continue
        e, lo, hi = pairing_interval(w, d, l)
        rows.append((p, n, w, d, l, (w + d / 2) / n, e, lo, hi))
    ratings = compute_ratings(s, players)
    total = sum(len(v) for v in s.done.values())
    reasons = {}
    for recs in s.done.values():
        for r in recs:
            if not r["error"]:
                reasons[r["reason"]] = reasons.get(r["reason"], 0) + 1
    lines = []
    lines.append("# How strong is the bot")
    lines.append("")
    lines.append(f"Measured by `scripts/strength.sh`: {total} games in {elapsed / 60:.1f} minutes, "
                 f"{args.jobs} at once on {os.cpu_count()} cores; {players.sf_name}, velkaris-cli "
                 f"`uci`. The numbers are Elo on Stockfish's `UCI_Elo` scale, anchored at its lowest "
                 f"setting ({players.min_elo}).")
    lines.append("")
    lines.append("![Each level's rating with its 95% interval](strength.svg)")
    lines.append("")
    lines.append("## Ratings")
    lines.append("")
    lines.append("| player | rating, 95% interval | the game's label |")
    lines.append("|---|---|---|")
    for p in ("L0", "L1", "L2", "SFS", "SFE"):
        e, lo, hi = ratings[p]
        label = str(LABELS[p]) if p in LABELS else ""
        text = "anchor, fixed" if p == "SFE" else interval_text(e, lo, hi, signed=False)
        lines.append(f"| {players.names[p]} | {text} | {label} |")
    lines.append("")
    lines.append("## Pairings")
    lines.append("")
    lines.append("Elo difference of the first player over the second, with its 95% interval;")
    lines.append("∞ marks an open end (a score of 0 or 100 %, or an endpoint that reaches it).")
    lines.append("")
    lines.append("| pairing | games | W / D / L | score | Elo difference, 95% interval |")
    lines.append("|---|---|---|---|---|")
    for p, n, w, d, l, sc, e, lo, hi in rows:
        lines.append(f"| {players.names[p[0]]} – {players.names[p[1]]} | {n} | {w} / {d} / {l} | "
                     f"{100 * sc:.1f} % | {interval_text(e, lo, hi)} |")
    lines.append("")
    lines.append("How the games ended: " + ", ".join(f"{k} {v}" for k, v in sorted(reasons.items())) + ".")
    if errors:
        lines.append(f"{len(errors)} games stopped on a fault and are not counted; the first: {errors[0]}")
    lines.append("")
    lines.append("## Method")
    lines.append("")
    lines.append(METHOD.format(base=BASE_MS / 1000, inc=INC_MS / 1000, cap=MOVE_CAP, n_open=len(openings),
                               min_elo=players.min_elo, target=TARGET, min_games=MIN_GAMES))
    md = "\n".join(lines) + "\n"
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "strength.md"), "w") as f:
        f.write(md)
    with open(os.path.join(args.out, "strength.svg"), "w") as f:
        f.write(svg(ratings, players))
    with open(os.path.join(args.out, "strength-games.csv"), "w", newline="") as f:
        wr = csv.writer(f)
        # opening: its line in tests/uci/openings.txt, counted from 0
        wr.writerow(["white", "black", "opening", "seed", "result", "reason", "plies"])
        for p in s.pairings:
            for r in s.done[p]:
                if not r["error"]:
                    wr.writerow([players.names[r["white"]], players.names[r["black"]],
                                 r["opening"], r["seed"], r["result"],
                                 r["reason"], r["plies"]])
    print(md)


METHOD = """\
- **Players.** The bot at levels 0, 1 and 2 (velkaris-cli `uci`, option
  `Level`; search depth 1, 2 and 3, level 0 playing a random legal move half
  of the time, from the `Seed` given for each game and recorded in
  `strength-games.csv`). Stockfish with `UCI_LimitStrength true` and the
  lowest `UCI_Elo` it accepts ({min_elo}, read from its `uci` option line),
  and Stockfish at `Skill Level 0` (full strength otherwise).
- **Time control.** Both sides get a game clock of {base:g} s + {inc:g} s a
  move (`go wtime btime winc binc`), kept by the script, so that Stockfish
  manages its time as in a real game rather than at a fixed node count.
  Stockfish's own documentation gives its `UCI_Elo` as calibrated at
  60 s + 0.6 s and anchored to CCRL 40/4. At these two weakest settings
  Stockfish 15.1 takes its move from its depth-1 search (`UCI_Elo` 1350
  makes a skill level of about 0.01), however long it goes on thinking, so
  the shorter clock changes how long it thinks, not what it plays. The bot
  answers at once whatever the clock; running out of time loses the game
  (it did not happen unless the ending list above says so).
- **Games.** Each pairing plays the {n_open} short openings of
  `tests/uci/openings.txt` in turn, each with both colours; levels 1 and 2
  choose their moves without chance, so the same opening gives the same
  game, and their pairing ends after all openings with both colours. Every
  move is checked by a separate Stockfish (its legal move list); a game
  ends by checkmate, stalemate, threefold repetition, the fifty-move rule,
  insufficient material, or loss on time, and is called a draw after
  {cap} plies.
- **A pairing's interval.** The score s (win 1, draw ½, loss 0) and its
  standard error over the games give s ± 1.96·SE, turned into Elo by
  −400·log10(1/s − 1). An end beyond 0 or 100 % is open (∞); with a score
  of exactly 0 or 100 % the closed end is the exact binomial 97.5 % bound.
- **Ratings.** One maximum-likelihood fit of all pairings to the Elo model
  (expected score 1/(1 + 10^((Rb − Ra)/400)), a draw counted as half a win
  and half a loss), with Stockfish at UCI_Elo {min_elo} fixed at {min_elo};
  the intervals are ±1.96 standard errors from the inverse of the observed
  information. They leave out the uncertainty of Stockfish's own
  calibration. A player who lost every game has no finite estimate; it gets
  the one-sided likelihood-ratio bound instead (where the likelihood of its
  record falls to exp(−1.92), the others held at their estimates).
- **How many games.** Each pairing plays at least {min_games} games and goes
  on while its interval, or the rating of a level in it, is not open-ended
  and wider than ±{target} Elo on either side, until the time bound.
- **Scales.** These are engine ratings on Stockfish's `UCI_Elo` scale, not
  human ratings (FIDE or online): the two are different scales and do not
  convert one to one. The levels' labels 400, 1000 and 1600 are the game's
  own names for its buttons, not measurements.
"""


def svg(ratings, players):
    """Each level's rating as a dot with its 95 % interval as a bar, the
    game's label beside it; open ends drawn as arrows to the edge."""
    vals = [v for p in ("L0", "L1", "L2", "SFS") for v in ratings[p] if v is not None]
    vals += [players.min_elo]
    lo_axis = math.floor((min(vals) - 100) / 200) * 200
    hi_axis = math.ceil((max(vals) + 100) / 200) * 200
    W, H, left, right, top = 760, 350, 210, 40, 40
    row_h = 50

    def x(v):
        return left + (v - lo_axis) / (hi_axis - lo_axis) * (W - left - right)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
           f'font-family="DejaVu Sans" font-size="13" stroke="none">',
           f'<rect width="{W}" height="{H}" fill="white"/>',
           f'<text x="{W / 2}" y="22" text-anchor="middle" font-size="15" font-weight="bold">'
           f'Estimated rating (Stockfish UCI_Elo scale) with 95% interval</text>']
    axis_y = top + row_h * 5 + 10
    for v in range(lo_axis, hi_axis + 1, 200):
        out.append(f'<line x1="{x(v):.1f}" y1="{top}" x2="{x(v):.1f}" y2="{axis_y}" stroke="#ddd"/>')
        out.append(f'<text x="{x(v):.1f}" y="{axis_y + 16}" text-anchor="middle" fill="#444">{v}</text>')
    out.append(f'<line x1="{left}" y1="{axis_y}" x2="{W - right}" y2="{axis_y}" stroke="#444"/>')
    rows = [("L0", "#c0392b"), ("L1", "#d68910"), ("L2", "#1e8449"), ("SFS", "#555"), ("SFE", "#000")]
    for k, (p, colour) in enumerate(rows):
        y = top + 25 + row_h * k
        e, lo, hi = ratings[p]
        name = players.names[p]
        out.append(f'<text x="10" y="{y + 4}">{name}</text>')
        if p in LABELS:
            out.append(f'<text x="10" y="{y + 19}" fill="#666" font-size="11">label in the game: {LABELS[p]}</text>')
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
            text = (f"{e:.0f}" if p == "SFE" else f"{e:.0f} ({lo:.0f} to {hi:.0f})"
                    if lo is not None and hi is not None else f"{e:.0f}")
            if p == "SFE":
                text += " (anchor)"
        else:
            text = (f"below {hi:.0f}" if lo is None and hi is not None else
                    f"above {lo:.0f}" if hi is None and lo is not None else "not determined")
        tx = x(e) if e is not None else (x_hi if hi is not None else x_lo)
        anchor = "start" if tx < W - 180 else "end"
        out.append(f'<text x="{tx + (8 if anchor == "start" else -8):.1f}" y="{y - 10}" '
                   f'text-anchor="{anchor}" fill="{colour}">{text}</text>')
    out.append(f'<text x="{W / 2}" y="{H - 8}" text-anchor="middle" fill="#666" font-size="11">'
               f'Engine ratings, not human ones; 400, 1000 and 1600 are the game\'s labels, not measurements</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    main()
