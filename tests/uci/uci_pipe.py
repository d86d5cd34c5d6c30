#!/usr/bin/env python3
"""uci_pipe.py: the UCI engine program through a pipe, byte for byte, as a
chess program meets it: natively, and velkaris-engine.exe under Wine.

  uci_pipe.py [--program VERSION] [--console] -- ENGINE ARGS...

One session, read and written as bytes, every answer awaited in turn (so
that an answer left in a buffer is a timeout, not a late success):
  - the handshake, with LF line ends; the first line is 'id name', no banner;
  - every info line carries its time, the milliseconds since its go, which
    the comparisons below take as any number ('time N');
  - every row of bad_input.txt, sent with CRLF line ends after the same
    level and position: the first answer line is the row's info string
    (a bad go goes on to its move),
    and a 'go' afterwards answers exactly as in a clean session (the same
    depth, nodes, score and move: level and position unchanged), or for a
    row with a bad move as after the row's command cut before that move;
  - promotions written in upper case answered as in lower case;
  - a line of every byte but LF (NUL, CR and Ctrl-Z among them), a line
    that starts with Ctrl-Z, and a 2 MiB line, each followed by isready;
  - the input closed without quit: the engine must end at once, status 0.
No answer byte may be a CR: every line ends in LF alone.
--program VERSION: also the program's arguments: --version prints
'velkaris-engine VERSION', --help prints its usage, both with status 0; any
other argument gets a message on standard error and status 2.
--console: also started on a terminal (natively): one banner line first.
Exit status 0 when all holds; else 1, with 'FAIL:' and the last lines; 77
(a skip to CTest) when all else holds but no pseudo-terminal can be opened
for --console.
"""

import argparse
import collections
import os
import queue
import re
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
SETUP = [b"setoption name Level value 2", b"position startpos moves d2d4"]


class Failure(Exception):
    pass


class NoTerminal(Exception):
    """The machine has no pseudo-terminal to give (a build root without
    /dev/pts): the banner check cannot run, which is a skip, not a pass."""


def load_table(path=os.path.join(HERE, "bad_input.txt")):
    """(line as bytes, part of its info string, the command it comes to or
    None) per row of the table."""
    rows = []
    with open(path, "rb") as f:
        for raw in f.read().split(b"\n"):
            if not raw or raw.startswith(b"#"):
                continue
            line, tab, said = raw.partition(b"\t")
            if not tab:
                raise Failure(f"bad_input.txt: no tab in {raw!r}")
            said, _, cut = said.partition(b"\t")
            out, i = bytearray(), 0
            while i < len(line):
                if line[i:i + 2] == b"\\\\":
                    out += b"\\"
                    i += 2
                elif line[i:i + 2] == b"\\x" and i + 3 < len(line):
                    out.append(int(line[i + 2:i + 4], 16))
                    i += 4
                else:
                    out.append(line[i])
                    i += 1
            rows.append((bytes(out), said, cut or None))
    return rows


TIME = re.compile(rb" time \d+(?= )")


def untimed(line):
    """line with an info line's time, the milliseconds since its go, which
    vary from run to run, written as 'time N', so that two answers compare
    by all else; an info line without its time is a failure."""
    if not line.startswith(b"info depth "):
        return line
    if len(TIME.findall(line)) != 1:
        raise Failure(f"the info line {line!r} does not carry one time")
    return TIME.sub(b" time N", line)


class Engine:
    """The engine program on two pipes, its output split into lines of bytes."""

    def __init__(self, argv, timeout):
        self.timeout = timeout
        self.transcript = collections.deque(maxlen=16)
        self.output = bytearray()
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, bufsize=0)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                break
            self.output += chunk
            pending += chunk
            *whole, pending = pending.split(b"\n")
            for line in whole:
                self.lines.put(line)
        if pending:
            self.lines.put(pending)  # a last line without its LF
        self.lines.put(None)

    def send(self, data):
        shown = data if len(data) < 80 else data[:60] + b"... (%d bytes)" % len(data)
        self.transcript.append(f"> {shown!r}")
        try:
            self.proc.stdin.write(data)
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError) as e:
            raise Failure(f"cannot write {shown!r}: {e}")

    def line(self, waiting_for, timeout=None):
        try:
            line = self.lines.get(timeout=timeout or self.timeout)
        except queue.Empty:
            raise Failure(f"no {waiting_for} within {timeout or self.timeout:.0f} s") from None
        if line is None:
            self.lines.put(None)
            raise Failure(f"the engine ended while we waited for {waiting_for} "
                          f"(status {self.proc.wait(timeout=5)})")
        self.transcript.append(f"< {line!r}")
        if b"\r" in line:
            raise Failure(f"a CR in the answer line {line!r}: lines must end in LF alone")
        return untimed(line)

    def until(self, last, waiting_for, timeout=None):
        """The lines up to and with the first that starts with last."""
        got = []
        while True:
            got.append(self.line(waiting_for, timeout))
            if got[-1].startswith(last):
                return got

    def dialogue(self):
        return "\n".join("    " + t for t in self.transcript)


def check_session(argv, timeout, startup):
    rows = load_table()
    e = Engine(argv, timeout)
    try:
        e.send(b"uci\n")
        first = e.line("id name", startup)
        if not first.startswith(b"id name Velkaris "):
            raise Failure(f"the first line is {first!r}, not 'id name Velkaris <version>'")
        e.until(b"uciok", "uciok")

        # The answer of a clean session, with LF, then the same with CRLF.
        e.send(b"".join(c + b"\n" for c in SETUP) + b"go\n")
        reference = e.until(b"bestmove ", "bestmove")
        e.send(b"".join(c + b"\r\n" for c in SETUP) + b"go\r\n")
        if (again := e.until(b"bestmove ", "bestmove")) != reference:
            raise Failure(f"with CRLF line ends 'go' answered {again}, with LF {reference}")

        def unchanged(after, expected=reference, what="level or position changed"):
            e.send(b"go\r\n")
            if (got := e.until(b"bestmove ", "bestmove")) != expected:
                raise Failure(f"after {after!r} 'go' answered {got}, not {expected}: {what}")

        for line, said, cut in rows:
            expected = reference
            if cut:
                e.send(SETUP[0] + b"\r\n" + cut + b"\r\ngo\r\n")
                expected = e.until(b"bestmove ", "bestmove")
            e.send(b"".join(c + b"\r\n" for c in SETUP) + line + b"\r\nisready\r\n")
            got = e.until(b"readyok", "readyok")
            if not got[0].startswith(b"info string ") or said not in got[0]:
                raise Failure(f"{line!r} was answered {got[:-1]}, not an info string with {said!r}")
            rest = got[1:-1]
            if rest != reference and any(not g.startswith(b"info string ") for g in rest):
                raise Failure(f"{line!r} was answered {got[:-1]}: only info strings, or a go's answer, may follow")
            unchanged(line, expected, f"not the position of {cut!r}" if cut else "level or position changed")

        # A promotion piece in upper case, as some chess programs write it,
        # answers as the lower-case one.
        race = b"position startpos moves a2a4 h7h5 a4a5 h5h4 a5a6 h4h3 a6b7 h3g2 b7a8%s g2h1%s\r\ngo\r\n"
        setup = b"".join(c + b"\r\n" for c in SETUP)
        e.send(setup + race % (b"q", b"n"))
        lower = e.until(b"bestmove ", "bestmove")
        e.send(setup + race % (b"Q", b"N"))
        if (upper := e.until(b"bestmove ", "bestmove")) != lower or lower[0].startswith(b"info string"):
            raise Failure(f"with b7a8Q g2h1N 'go' answered {upper}, with b7a8q g2h1n {lower}")

        # Arbitrary bytes, Ctrl-Z first on a line, and a line past the limit.
        every = bytes(b for b in range(256) if b != 0x0A)
        long_line = b"position startpos moves " + b"e2e4 " * (2 * 1024 * 1024 // 5)
        for line, said in ((every, b"info string unknown command "),
                           (b"\x1a debug on", b"info string unknown '\\x1a' before debug ignored"),
                           (long_line, b"info string a line longer than 1048576 bytes was ignored")):
            e.send(b"".join(c + b"\n" for c in SETUP) + line + b"\r\nisready\n")
            got = e.until(b"readyok", "readyok after a line of %d bytes" % len(line))
            if not got[0].startswith(said) or any(not g.startswith(b"info string") for g in got[:-1]):
                raise Failure(f"a line of {len(line)} bytes was answered {got}, not {said!r}")
            unchanged(line)

        # The chess program goes away without quit: the engine ends at once.
        e.send(b"position startpos moves e2e4\ngo\n")
        e.until(b"bestmove ", "bestmove")
        t0 = time.monotonic()
        e.proc.stdin.close()
        try:
            status = e.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running {timeout:.0f} s after its input was closed without quit") from None
        if status != 0:
            raise Failure(f"ended with status {status} when its input was closed, not 0")
        ended = time.monotonic() - t0
        e.lines.get(timeout=timeout)  # the reader's end
        if b"\r" in e.output or not e.output.endswith(b"\n"):
            raise Failure("its output holds a CR, or does not end with a line end")
        return len(rows), ended, len(e.output)
    except Failure as f:
        raise Failure(f"{f}\n  last lines:\n{e.dialogue()}") from None
    finally:
        if e.proc.poll() is None:
            e.proc.kill()
            e.proc.wait()


def option_summaries(uci_answer):
    """{name: "spin, 0 to 2, default 2"} for each option line of a `uci`
    answer: the type, a spin's range and the default, as the docs give them."""
    found = {}
    for line in uci_answer.splitlines():
        m = re.match(r"^option name (\S+) type (\w+) default (\S+)(?: min (-?\d+) max (-?\d+))?$", line)
        if m:
            name, kind, default, lo, hi = m.groups()
            found[name] = f"{kind}, {lo} to {hi}, default {default}" if kind == "spin" else f"{kind}, default {default}"
    return found


def check_arguments(argv, version, timeout):
    def run(*args):
        try:
            p = subprocess.run(argv + list(args), stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)}: still running after {timeout:.0f} s") from None
        return p.returncode, p.stdout, p.stderr

    code, out, err = run("--version")
    if (code, out) != (0, f"velkaris-engine {version}\n".encode()):
        raise Failure(f"--version gave status {code} and {out!r}, not 0 and 'velkaris-engine {version}'")
    code, out, err = run("--help")
    if code != 0 or b"UCI" not in out or b"\r" in out:
        raise Failure(f"--help gave status {code} and {out[:80]!r}")
    # Every option that `uci` lists, --help gives with its type, range and
    # default as `uci` has them: both come from the engine's one table.
    session = subprocess.run(argv, input=b"uci\nquit\n", capture_output=True, timeout=timeout).stdout
    options = option_summaries(session.decode())
    if len(options) < 2:
        raise Failure(f"`uci` listed the options {options}")
    for name, summary in options.items():
        if f"  {name} ({summary})\n".encode() not in out:
            raise Failure(f"--help does not give '{name} ({summary})', the option as `uci` lists it")
    for bad in ("uci", "--level=2", "\u00e9"):
        code, out, err = run(bad)
        if code != 2 or out or b"velkaris-engine: unexpected argument" not in err:
            raise Failure(f"the argument {bad!r} gave status {code}, output {out!r}, error {err!r}; "
                          "expected status 2 and a message on standard error alone")


def check_console(argv, timeout):
    """On a terminal the engine says what it is before anything is asked."""
    import pty
    try:
        master, slave = pty.openpty()
    except OSError as e:
        raise NoTerminal(f"no pseudo-terminal could be opened ({e})") from None
    p = subprocess.Popen(argv, stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(slave)
    try:
        os.write(master, b"isready\nquit\n")
        out, _ = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        raise Failure(f"on a terminal, no end within {timeout:.0f} s of isready and quit") from None
    finally:
        os.close(master)
    lines = out.split(b"\n")
    if not lines[0].startswith(b"Velkaris ") or b"UCI engine" not in lines[0] or lines[1:] != [b"readyok", b""]:
        raise Failure(f"on a terminal it answered {out!r}, not a banner line then readyok")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", metavar="VERSION", help="also check the program's arguments")
    ap.add_argument("--console", action="store_true", help="also start it on a terminal (POSIX)")
    ap.add_argument("--timeout", type=float, default=10.0, help="seconds for any answer (10)")
    ap.add_argument("engine", nargs="+", help="the engine's command line, after --")
    args = ap.parse_args()
    t0 = time.monotonic()
    try:
        rows, ended, size = check_session(args.engine, args.timeout, startup=3 * args.timeout)
        if args.program:
            check_arguments(args.engine, args.program, 3 * args.timeout)
        if args.console:
            check_console(args.engine, args.timeout)
    except Failure as f:
        print(f"FAIL: {' '.join(args.engine)}: {f}")
        sys.exit(1)
    except NoTerminal as e:
        if os.environ.get("VELKARIS_STRICT") == "1":
            print(f"FAIL: {' '.join(args.engine)}: the pipe session passed, but the banner on a terminal "
                  f"was not checked: {e}; VELKARIS_STRICT=1 fails a skip")
            sys.exit(1)
        print(f"SKIPPED: {' '.join(args.engine)}: the pipe session passed, but the banner on a terminal "
              f"was not checked: {e}")
        sys.exit(SKIPPED)
    checked = " and its arguments" if args.program else ""
    checked += ", and its banner on a terminal" if args.console else ""
    print(f"{' '.join(args.engine)}: {rows} bad lines with CRLF, every byte, Ctrl-Z and a 2 MiB line answered "
          f"as on a clean session, {size} bytes of output with no CR, ended {ended * 1000:.0f} ms after its "
          f"input closed{checked}; {time.monotonic() - t0:.1f} s")


if __name__ == "__main__":
    main()
