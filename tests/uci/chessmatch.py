"""chessmatch: games between chess programs, refereed move by move.

The project's own on purpose: Debian 12 packages no python-chess, no
cutechess and no other match manager or chess library for Python, and the
tests may use nothing beyond Debian's packages (python3's standard library,
stockfish, polyglot). Do not replace it with an outside library; this
module and scripts/strength.py are what stands in for them.

Shared by the UCI tests (tests/uci/uci_games.py) and the strength
measurement (scripts/strength.py). Standard library only.

- Process: a child program spoken to line by line, with a reader thread,
  timeouts and a transcript of the last lines either way for error messages.
- UciEngine: a UCI engine (the engine under test, or Stockfish).
- XboardEngine: an xboard engine, here PolyGlot adapting a UCI engine.
- Referee: the rules, asked of a separate Stockfish process: its move list
  (`go perft 1`), the FEN and the checkers (`d`). Both commands are
  Stockfish's debugging aids, not UCI: their lines are checked for the
  shape Stockfish 15.1 prints, and any other shape is a RefereeError.
- san_base, check_sign, move_of_san: moves in standard algebraic notation
  (SAN), written and read; pgn_game, read_pgn, replay_pgn: games in PGN,
  written, read and played again through the referee.
- Game: one game's moves and positions, and its end by the standard rules:
  checkmate, stalemate, threefold repetition, the fifty-move rule,
  insufficient material, and a move cap.
- play_uci_game / play_xboard_game: a whole game, every move checked.
- load_openings: the committed list of short openings.

Any fault of a program (an illegal move, no answer in time, an exit, a
malformed line) raises MatchError, whose text names the game, the position
(FEN) and the move.
"""

import atexit
import collections
import os
import queue
import random
import re
import shutil
import subprocess
import threading
import time

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MOVE_RE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")
HERE = os.path.dirname(os.path.abspath(__file__))


class MatchError(Exception):
    """A program broke the rules or the protocol; the text says where."""


def find_program(name):
    """A Debian games package's program: on PATH, or in /usr/games."""
    path = shutil.which(name)
    if path:
        return path
    path = os.path.join("/usr/games", name)
    return path if os.access(path, os.X_OK) else None


# ---- processes ------------------------------------------------------------


# Every child started and not yet closed, so that none outlives this
# program: after a fault, an adapter such as PolyGlot may wait for its
# engine for ever.
_children = []


@atexit.register
def _end_children():
    for proc in _children:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


class Process:
    """A child program spoken to in lines on its standard input and output."""

    def __init__(self, argv, name, cwd=None, env=None):
        self.name = name
        self.argv = list(argv)
        self.transcript = collections.deque(maxlen=30)
        try:
            self.proc = subprocess.Popen(
                self.argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, cwd=cwd, env=env, text=True, bufsize=1)
        except OSError as e:
            raise MatchError(f"{name}: cannot start {self.argv}: {e}") from e
        _children.append(self.proc)
        self.lines = queue.Queue()
        self.stderr_tail = collections.deque(maxlen=20)
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_err, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\r\n"))
        self.proc.stdout.close()
        self.lines.put(None)

    def _read_err(self):
        for line in self.proc.stderr:
            self.stderr_tail.append(line.rstrip("\r\n"))
        self.proc.stderr.close()

    def send(self, line):
        self.transcript.append(f"> {line}")
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError, ValueError):
            raise MatchError(f"{self.name}: cannot write {line!r}: {self.exit_text()}")

    def exit_text(self):
        try:
            code = self.proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            return "its output closed but it is still running"
        text = f"it exited with status {code}" if code >= 0 else f"it was killed by signal {-code}"
        if self.stderr_tail:
            text += "; its last error output: " + " | ".join(self.stderr_tail)
        return text

    def readline(self, timeout, waiting_for, limit=None):
        """The next line, or MatchError on a timeout or an exit; limit is
        the whole wait that timeout is what is left of, for the message."""
        try:
            line = self.lines.get(timeout=max(timeout, 0))
        except queue.Empty:
            raise MatchError(f"{self.name}: no {waiting_for} within {limit or timeout:.1f} s") from None
        if line is None:
            self.lines.put(None)  # stays closed for later reads
            raise MatchError(f"{self.name}: exited while we waited for {waiting_for}: {self.exit_text()}")
        self.transcript.append(f"< {line}")
        return line

    def pending(self, wait):
        """A line that arrives within wait seconds, or None."""
        try:
            line = self.lines.get(timeout=wait)
        except queue.Empty:
            return None
        if line is None:
            self.lines.put(None)
            raise MatchError(f"{self.name}: exited: {self.exit_text()}")
        self.transcript.append(f"< {line}")
        return line

    def dialogue(self):
        return "\n".join("    " + t for t in self.transcript)

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.flush()
                self.proc.stdin.close()
            except (BrokenPipeError, OSError, ValueError):
                pass
            try:
                self.proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc in _children:
            _children.remove(self.proc)


# ---- the referee -----------------------------------------------------------


class Position:
    """What the referee says of a position."""

    def __init__(self, fen, legal, in_check):
        self.fen = fen
        self.legal = legal        # list of long algebraic moves
        self.in_check = in_check

    @property
    def side(self):
        return self.fen.split()[1]

    @property
    def key(self):
        """The position for repetitions: placement, side, castling, en passant."""
        return " ".join(self.fen.split()[:4])

    @property
    def halfmove_clock(self):
        return int(self.fen.split()[4])


class RefereeError(MatchError):
    """The referee's Stockfish printed a line of a shape we do not know."""


# What the referee reads is not UCI: `go perft 1` and `d` are Stockfish's
# debugging commands, and their output may change from one release to the
# next. These are the lines of Stockfish 15.1 (Debian 12); any other line
# stops the game with a RefereeError naming what was expected, rather than
# a referee that quietly sees no moves or no check.
PERFT_MOVE = re.compile(r"^([a-h][1-8][a-h][1-8][qrbn]?): 1$")
PERFT_END = re.compile(r"^Nodes searched: (\d+)$")
BOARD_LINE = re.compile(r"^( \+(---\+){8}| (\| [ PNBRQKpnbrqk] ){8}\| [1-8]|   a   b   c   d   e   f   g   h|)$")
FEN_LINE = re.compile(r"^Fen: ([1-8PNBRQKpnbrqk/]+ [wb] (?:-|K?Q?k?q?) (?:-|[a-h][36]) \d+ \d+)$")
KEY_LINE = re.compile(r"^Key: [0-9A-F]{16}$")
CHECKERS_LINE = re.compile(r"^Checkers:((?: [a-h][1-8])*) ?$")


class Referee:
    """The rules of chess, asked of a Stockfish process of its own."""

    def __init__(self, stockfish):
        self.p = Process([stockfish], "referee (stockfish)")
        self.p.send("uci")
        while self.p.readline(10, "uciok") != "uciok":
            pass

    def unexpected(self, command, line, expected):
        raise RefereeError(
            f"{self.p.name}: its '{command}' printed {line!r}, where {expected} was expected "
            f"(Stockfish 15.1's shape; '{command}' is a debugging command of Stockfish, not UCI, "
            f"and this Stockfish prints it otherwise)\n  last lines:\n{self.p.dialogue()}")

    def position(self, fen, move=None):
        cmd = f"position fen {fen}" + (f" moves {move}" if move else "")
        self.p.send(cmd)
        # The legal moves: 'go perft 1' lists each with its count, 1,
        # then the total.
        self.p.send("go perft 1")
        legal = []
        while True:
            line = self.p.readline(10, "the referee's move list ('go perft 1')")
            m = PERFT_MOVE.match(line)
            if m:
                legal.append(m.group(1))
                continue
            m = PERFT_END.match(line)
            if m:
                if int(m.group(1)) != len(legal):
                    self.unexpected("go perft 1", line, f"'Nodes searched: {len(legal)}' after {len(legal)} moves")
                break
            if line:
                self.unexpected("go perft 1", line, "'<move>: 1' or 'Nodes searched: <n>'")
        # The position after the move and its checkers: 'd' draws the board,
        # then prints 'Fen: ', 'Key: ' and 'Checkers:' (the squares of the
        # pieces giving check, none when there is no check).
        self.p.send("d")
        new_fen = None
        while True:
            line = self.p.readline(10, "the referee's board ('d')")
            m = FEN_LINE.match(line)
            if m:
                new_fen = m.group(1)
                continue
            m = CHECKERS_LINE.match(line)
            if m:
                if new_fen is None:
                    self.unexpected("d", line, "a 'Fen: <FEN>' line before 'Checkers:'")
                in_check = bool(m.group(1).strip())
                break
            if not (BOARD_LINE.match(line) or KEY_LINE.match(line)):
                self.unexpected("d", line, "the board drawn in ' +---+' and ' | p |' rows, 'Fen: <FEN>', "
                                "'Key: <16 hex digits>' or 'Checkers: <squares>'")
        return Position(new_fen, legal, in_check)

    def close(self):
        self.p.close()


def insufficient_material(fen):
    """No sequence of legal moves can mate: K v K, K and one minor piece v K,
    or kings and bishops only, all on squares of one colour."""
    board = fen.split()[0]
    pieces = []
    for r, row in enumerate(board.split("/")):
        f = 0
        for ch in row:
            if ch.isdigit():
                f += int(ch)
            else:
                if ch not in "kK":
                    pieces.append((ch, (r + f) % 2))
                f += 1
    if not pieces:
        return True
    if len(pieces) == 1 and pieces[0][0] in "nNbB":
        return True
    if all(p in "bB" for p, _ in pieces):
        return len({c for _, c in pieces}) == 1
    return False


# ---- a game ----------------------------------------------------------------


# An xboard engine's or adapter's result claim: a result, or its resignation.
RESULT_LINE = re.compile(r"^(?:(?:1-0|0-1|1/2-1/2|\*)(?: |$)|resign$)")


class Game:
    """One game as a list of moves, each checked by the referee."""

    def __init__(self, referee, name, start_fen=START_FEN, move_cap=300):
        self.referee = referee
        self.name = name
        self.start_fen = start_fen
        self.move_cap = move_cap      # in plies
        self.moves = []
        self.sans = []                # the same moves in standard algebraic notation
        self.pos = referee.position(start_fen)
        self.keys = collections.Counter([self.pos.key])
        self.result = None            # "1-0", "0-1", "1/2-1/2"
        self.reason = None

    def where(self):
        return f"game {self.name!r}, after {len(self.moves)} plies, position {self.pos.fen}"

    def play_opening(self, moves):
        """Plays an opening's moves, checked like any other; none may end the game."""
        for m in moves:
            self.play(m, "the opening")
            if self.over:
                self.fail("the opening ends the game")

    def fail(self, text, move=None, program=None):
        msg = f"{self.where()}"
        if move is not None:
            msg += f", move {move!r}"
        msg += f": {text}"
        if self.moves:
            msg += f"\n  moves: {' '.join(self.moves)}"
        if program is not None:
            msg += f"\n  last lines with {program.name}:\n{program.dialogue()}"
        raise MatchError(msg)

    def play(self, move, who, program=None):
        if move not in self.pos.legal:
            self.fail(f"{who} played an illegal move (legal: {' '.join(sorted(self.pos.legal))})",
                      move, program)
        san = san_base(self.pos.fen, move, self.pos.legal)
        self.pos = self.referee.position(self.pos.fen, move)
        self.moves.append(move)
        self.sans.append(san + check_sign(self.pos))
        self.keys[self.pos.key] += 1
        self._adjudicate()

    def _adjudicate(self):
        p = self.pos
        if not p.legal:
            if p.in_check:
                self.result, self.reason = ("0-1" if p.side == "w" else "1-0"), "checkmate"
            else:
                self.result, self.reason = "1/2-1/2", "stalemate"
        elif self.keys[p.key] >= 3:
            self.result, self.reason = "1/2-1/2", "threefold repetition"
        elif p.halfmove_clock >= 100:
            self.result, self.reason = "1/2-1/2", "fifty-move rule"
        elif insufficient_material(p.fen):
            self.result, self.reason = "1/2-1/2", "insufficient material"
        elif len(self.moves) >= self.move_cap:
            self.result, self.reason = "1/2-1/2", f"move cap ({self.move_cap} plies)"

    def forfeit(self, side, reason):
        self.result, self.reason = ("0-1" if side == "w" else "1-0"), reason

    @property
    def over(self):
        return self.result is not None


# ---- UCI engines -------------------------------------------------------------

ENGINE_LINES = ("id", "uciok", "readyok", "bestmove", "copyprotection", "registration", "info", "option")


class UciEngine:
    """A UCI engine. strict: every line must be a UCI engine line, and every
    search must report depth, score and a pv whose first move is the
    bestmove (what velkaris-cli uci promises; Stockfish, as an opponent,
    is not held to it)."""

    def __init__(self, argv, name, options=None, strict=False, timeout=10.0, env=None):
        self.name = name
        self.strict = strict
        self.timeout = timeout
        self.p = Process(argv, name, env=env)
        self.options = {}
        self.id_name = None
        self.p.send("uci")
        while True:
            line = self.expect_line("uciok")
            if line == "uciok":
                break
            if line.startswith("id name "):
                self.id_name = line[8:]
            m = re.match(r"^option name (.+?) type (\w+)(.*)$", line)
            if m:
                self.options[m.group(1)] = (m.group(2), m.group(3).strip())
        if strict and not self.id_name:
            self.protocol_error("no 'id name' before uciok")
        for k, v in (options or {}).items():
            self.setoption(k, v)
        self.sync()

    def protocol_error(self, text):
        raise MatchError(f"{self.name}: protocol error: {text}\n  last lines:\n{self.p.dialogue()}")

    def expect_line(self, waiting_for, timeout=None):
        line = self.p.readline(self.timeout if timeout is None else timeout, waiting_for, self.timeout)
        if self.strict and line.split(" ", 1)[0] not in ENGINE_LINES:
            self.protocol_error(f"not a UCI engine line: {line!r}")
        return line

    def option_range(self, name):
        """(min, max) of a spin option, as the engine declared it."""
        _, rest = self.options[name]
        lo = re.search(r"\bmin (-?\d+)", rest)
        hi = re.search(r"\bmax (-?\d+)", rest)
        return int(lo.group(1)), int(hi.group(1))

    def setoption(self, name, value):
        self.p.send(f"setoption name {name} value {value}")

    def sync(self):
        self.p.send("isready")
        while self.expect_line("readyok") != "readyok":
            pass

    def new_game(self):
        self.p.send("ucinewgame")
        self.sync()

    def set_position(self, start_fen, moves):
        base = "startpos" if start_fen == START_FEN else f"fen {start_fen}"
        self.p.send(f"position {base}" + (f" moves {' '.join(moves)}" if moves else ""))

    def read_bestmove(self, deadline, infos=None):
        """Reads to the bestmove: (move, info lines)."""
        infos = infos or []
        while True:
            line = self.expect_line("bestmove", deadline - time.monotonic())
            if line.startswith("info"):
                infos.append(line)
            elif line.startswith("bestmove"):
                parts = line.split()
                if len(parts) < 2:
                    self.protocol_error(f"bestmove without a move: {line!r}")
                if self.strict and parts[1] != "(none)":
                    self.check_report(infos, parts[1])
                return parts[1], infos
            elif self.strict:
                self.protocol_error(f"{line!r} during a search")

    def check_report(self, infos, best):
        reports = [i for i in infos if " pv " in f"{i} " and not i.startswith("info string")]
        if not reports:
            self.protocol_error(f"bestmove {best} without an info line with a pv")
        last = reports[-1].split()
        for word in ("depth", "score"):
            if word not in last:
                self.protocol_error(f"the last info line lacks '{word}': {' '.join(last)}")
        s = last.index("score")
        if last[s + 1] not in ("cp", "mate") or not re.match(r"^-?\d+$", last[s + 2]):
            self.protocol_error(f"bad score in {' '.join(last)}")
        pv = last[last.index("pv") + 1:]
        if not pv or pv[0] != best:
            self.protocol_error(f"the pv {' '.join(pv)} does not start with bestmove {best}")

    def go(self, args):
        """go args; the bestmove within the timeout. A held search
        ('infinite' or 'ponder') must not answer before it is released by
        'stop' or 'ponderhit', which is sent after a short wait."""
        deadline = time.monotonic() + self.timeout
        self.p.send(f"go {args}".strip())
        words = args.split()
        early = []
        if "infinite" in words or "ponder" in words:
            hold = time.monotonic() + 0.03
            while True:
                line = self.p.pending(max(hold - time.monotonic(), 0))
                if line is None:
                    break
                if line.startswith("bestmove"):
                    self.protocol_error(f"'{line}' before it was released from 'go {args}'")
                early.append(line)
            self.p.send("ponderhit" if "ponder" in words else "stop")
            deadline = time.monotonic() + self.timeout
        return self.read_bestmove(deadline, early)

    def close(self):
        self.p.close()


# ---- time -----------------------------------------------------------------------


class Limits:
    """How one side is told to move. clock: base and increment in ms (a
    game clock, kept here; losing on time loses the game); else fixed go
    arguments (a string, or a function of the ply giving one)."""

    def __init__(self, go=None, base_ms=None, inc_ms=0):
        self.go = go
        self.base_ms = base_ms
        self.inc_ms = inc_ms

    @property
    def clock(self):
        return self.base_ms is not None


def clock_args(remaining, limits):
    w, b = limits["w"], limits["b"]
    parts = []
    if w.clock and b.clock:
        parts = [f"wtime {max(int(remaining['w']), 1)}", f"btime {max(int(remaining['b']), 1)}",
                 f"winc {w.inc_ms}", f"binc {b.inc_ms}"]
    return " ".join(parts)


# ---- whole games -----------------------------------------------------------------


def play_uci_game(referee, name, white, black, limits, opening=(), move_cap=300,
                  start_fen=START_FEN):
    """White and black are UciEngines; limits maps "w"/"b" to Limits.
    The opening's moves are played first, checked like any other.
    Returns the finished Game."""
    game = Game(referee, name, start_fen, move_cap)
    game.play_opening(opening)
    engines = {"w": white, "b": black}
    remaining = {s: limits[s].base_ms for s in "wb"}
    for e in {id(white): white, id(black): black}.values():
        e.new_game()
    while not game.over:
        side = game.pos.side
        e, lim = engines[side], limits[side]
        try:
            e.set_position(start_fen, game.moves)
            e.sync()
            if lim.clock:
                args = clock_args(remaining, limits)
            else:
                args = lim.go(len(game.moves)) if callable(lim.go) else lim.go
            t0 = time.monotonic()
            move, _ = e.go(args)
            spent = (time.monotonic() - t0) * 1000
        except MatchError as err:
            game.fail(str(err), program=e.p)
        if move == "(none)":
            game.fail(f"{e.name} answered bestmove (none) with legal moves on the board", move, e.p)
        if not MOVE_RE.match(move):
            game.fail(f"{e.name} answered a malformed move", move, e.p)
        game.play(move, e.name, e.p)
        if lim.clock:
            remaining[side] -= spent
            if remaining[side] < 0:
                if not game.over:
                    game.forfeit(side, "loss on time")
                break
            remaining[side] += lim.inc_ms
    return game


class XboardEngine:
    """An xboard (CECP version 2) engine: here PolyGlot running a UCI engine."""

    def __init__(self, argv, name, timeout=10.0, cwd=None, env=None):
        self.name = name
        self.timeout = timeout
        self.p = Process(argv, name, cwd=cwd, env=env)
        self.features = {}
        self.results = []      # result lines the engine sent: (plies, text)
        self.p.send("xboard")
        self.p.send("protover 2")
        while True:
            line = self.p.readline(timeout, "feature done=1")
            for k, v in re.findall(r'(\w+)=("[^"]*"|\S+)', line if line.startswith("feature") else ""):
                self.features[k] = v.strip('"')
                if k != "done":
                    self.p.send(f"accepted {k}")
            if self.features.get("done") == "1":
                break
        self.ping_n = 0

    def ping(self, plies):
        """Waits until everything sent so far has been read and answered."""
        self.ping_n += 1
        self.p.send(f"ping {self.ping_n}")
        deadline = time.monotonic() + self.timeout
        while True:
            line = self.p.readline(deadline - time.monotonic(), f"pong {self.ping_n}", self.timeout)
            if line == f"pong {self.ping_n}":
                return
            self.check_line(line, plies)

    def check_line(self, line, plies):
        """Lines other than a move: a result claim is kept; an error is a fault."""
        if RESULT_LINE.match(line):
            self.results.append((plies, line))
        elif re.match(r"^(Illegal move|Error|tellusererror|telluserror)", line):
            raise MatchError(f"{self.name}: {line}\n  last lines:\n{self.p.dialogue()}")
        elif line.startswith("move "):
            raise MatchError(f"{self.name}: a move when it was not its turn: {line!r}")

    def usermove(self, move):
        if self.features.get("usermove") == "1":
            self.p.send(f"usermove {move}")
        else:
            self.p.send(move)

    def read_move(self, plies):
        deadline = time.monotonic() + self.timeout
        while True:
            line = self.p.readline(deadline - time.monotonic(), "move", self.timeout)
            if line.startswith("move "):
                return line.split()[1]
            if RESULT_LINE.match(line):
                # Where the referee sees a game going on: PolyGlot gave the
                # game up for the engine (an illegal move, a crash) or
                # judges the position otherwise.
                raise MatchError(f"{self.name} ended the game instead of moving: {line}")
            self.check_line(line, plies)

    def close(self):
        self.p.close()


def play_xboard_game(referee, name, engine, engine_side, opponent, opening=(), move_cap=300,
                     centiseconds=30000):
    """The xboard engine plays engine_side ("w"/"b"); opponent(game) gives
    the other side's moves. The engine is told both clocks before each of
    its moves (a 5-minute game); it answers whatever it likes within the
    timeout. Returns the finished Game; the engine's own result claims
    are in engine.results."""
    game = Game(referee, name, START_FEN, move_cap)
    engine.p.send("new")
    engine.p.send("random")
    engine.p.send("level 0 5 0")
    engine.p.send("post")
    engine.p.send("easy")
    engine.p.send("force")
    game.play_opening(opening)
    for m in opening:
        engine.usermove(m)
    engine.ping(len(game.moves))
    started = False
    clocks = (f"time {centiseconds}", f"otim {centiseconds}")
    while not game.over:
        if game.pos.side == engine_side:
            if not started:
                # Out of force mode: the engine plays the side to move from now on.
                for c in clocks + ("go",):
                    engine.p.send(c)
                started = True
            try:
                move = engine.read_move(len(game.moves))
            except MatchError as err:
                game.fail(str(err), program=engine.p)
            game.play(move, engine.name, engine.p)
        else:
            move = opponent(game)
            game.play(move, "the opponent")
            if started:
                for c in clocks:
                    engine.p.send(c)
            engine.usermove(move)
    try:
        engine.ping(len(game.moves))
    except MatchError as err:
        game.fail(str(err), program=engine.p)
    engine.p.send(f"result {game.result} {{{game.reason}}}")
    return game


def random_mover(seed):
    """An opponent that plays seeded random legal moves, always taking an
    en-passant capture or an under-promotion when it has one, so that the
    engine meets them."""
    rng = random.Random(seed)

    def move(game):
        legal = sorted(game.pos.legal)
        special = [m for m in legal if m[-1] in "rbn" or is_en_passant(game.pos.fen, m)]
        return rng.choice(special or legal)
    return move


def is_en_passant(fen, move):
    ep = fen.split()[3]
    return ep != "-" and move[2:4] == ep and piece_at(fen, move[:2]) in "pP"


def piece_at(fen, square):
    rows = fen.split()[0].split("/")
    row = rows[8 - int(square[1])]
    f = 0
    for ch in row:
        if ch.isdigit():
            f += int(ch)
            continue
        if f == ord(square[0]) - ord("a"):
            return ch
        f += 1
    return "."


# ---- notation and PGN -------------------------------------------------------------


def san_base(fen, move, legal):
    """The standard algebraic notation of a legal long algebraic move,
    without its check sign: the piece's letter (none for a pawn), the file
    or rank or both of the square it leaves when another piece of its kind
    could reach the same square, 'x' on a capture, the square reached and
    '=Q' on a promotion; castling as O-O and O-O-O."""
    frm, to, promo = move[:2], move[2:4], move[4:]
    piece = piece_at(fen, frm)
    kind = piece.upper()
    if kind == "K" and abs(ord(frm[0]) - ord(to[0])) == 2:
        return "O-O" if to[0] == "g" else "O-O-O"
    capture = piece_at(fen, to) != "." or is_en_passant(fen, move)
    if kind == "P":
        text = (f"{frm[0]}x" if capture else "") + to
        return text + (f"={promo.upper()}" if promo else "")
    rivals = [m[:2] for m in legal if m[2:4] == to and m[:2] != frm and piece_at(fen, m[:2]) == piece]
    if not rivals:
        where = ""
    elif all(r[0] != frm[0] for r in rivals):
        where = frm[0]
    elif all(r[1] != frm[1] for r in rivals):
        where = frm[1]
    else:
        where = frm
    return kind + where + ("x" if capture else "") + to


def check_sign(after):
    """'#' when the position reached is mate, '+' when it is check."""
    if not after.in_check:
        return ""
    return "#" if not after.legal else "+"


def move_of_san(fen, legal, text):
    """The legal move that a SAN token names (its check sign and any !/?
    ignored), or None."""
    base = text.rstrip("+#!?").replace("0-0-0", "O-O-O").replace("0-0", "O-O")
    found = [m for m in legal if san_base(fen, m, legal) == base]
    return found[0] if len(found) == 1 else None


# PGN (the export format): the Seven Tag Roster first, in its order, then
# any other tags; movetext in lines of at most 79 characters.
SEVEN_TAGS = ("Event", "Site", "Date", "Round", "White", "Black", "Result")


def pgn_game(tags, sans, result, comment=None):
    """One game in PGN. tags: (name, value) pairs holding the seven; sans:
    the moves from the start position; comment: the text put before the
    result (here the reason the game ended)."""
    tags = dict(tags)
    missing = [t for t in SEVEN_TAGS if t not in tags]
    if missing or tags["Result"] != result:
        raise ValueError(f"PGN tags lack {missing} or disagree with the result {result}")
    order = list(SEVEN_TAGS) + [t for t in tags if t not in SEVEN_TAGS]
    out = []
    for t in order:
        value = str(tags[t]).replace("\\", "\\\\").replace('"', '\\"')
        out.append(f'[{t} "{value}"]')
    words = []
    for i, m in enumerate(sans):
        if i % 2 == 0:
            words.append(f"{i // 2 + 1}.")
        words.append(m)
    if comment:
        words.append("{" + comment.replace("}", ")") + "}")
    words.append(result)
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > 79:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    lines.append(line)
    return "\n".join(out) + "\n\n" + "\n".join(lines) + "\n\n"


PGN_TOKEN = re.compile(r'\s*(?:\[(\w+)\s+"((?:[^"\\]|\\.)*)"\]|\{([^}]*)\}|;[^\n]*|(\$\d+)|(\()|(\))|'
                       r'(1-0|0-1|1/2-1/2|\*)|(\d+\.+)|([^\s{}()\[\];$]+))')


def read_pgn(text):
    """The games of a PGN text: [{'tags': {name: value}, 'moves': [SAN],
    'comments': [text], 'result': result}], variations left out."""
    games, game, depth, pos = [], None, 0, 0
    text = text.lstrip("\ufeff")
    while True:
        m = PGN_TOKEN.match(text, pos)
        if not m or m.end() == pos:
            if text[pos:].strip():
                raise ValueError(f"PGN: cannot read {text[pos:pos + 40]!r}")
            break
        pos = m.end()
        tag, value, comment, _, open_, close, result, _, word = m.groups()
        if tag is not None:
            if game is None or game["moves"] or game["result"]:
                game = {"tags": {}, "moves": [], "comments": [], "result": None}
                games.append(game)
            game["tags"][tag] = re.sub(r"\\(.)", r"\1", value)
        elif game is None:
            raise ValueError("PGN: movetext before any tag")
        elif open_:
            depth += 1
        elif close:
            depth -= 1
        elif depth:
            continue
        elif comment is not None:
            game["comments"].append(comment.strip())
        elif result:
            game["result"] = result
        elif word:
            game["moves"].append(word)
    return games


def replay_pgn(referee, game, name="a recorded game", move_cap=300):
    """Plays a read PGN game's moves with the referee, each checked as
    legal: the finished or unfinished Game."""
    g = Game(referee, name, START_FEN, move_cap)
    for text in game["moves"]:
        if g.over:
            g.fail(f"the record goes on after the game ended ({g.reason}) with {text}")
        move = move_of_san(g.pos.fen, g.pos.legal, text)
        if move is None:
            g.fail(f"the record's move {text!r} is not one legal move here")
        g.play(move, "the record")
        if g.sans[-1] != text:
            g.fail(f"the record writes {text!r} for what is {g.sans[-1]!r}")
    return g


# ---- openings ---------------------------------------------------------------------


def load_openings(path=os.path.join(HERE, "openings.txt")):
    """The committed openings: (name, moves) per line 'moves  # name'."""
    out = []
    with open(path) as f:
        for line in f:
            text, _, name = line.partition("#")
            moves = text.split()
            if moves:
                out.append((name.strip() or " ".join(moves), moves))
    return out
