#!/usr/bin/env python3
"""uci_docs.py: the docs' transcripts are the built programs' own answers,
and docs/engine.md gives every option as the engine's table has it.

  uci_docs.py [--write] --engine ENGINE --cli CLI

The transcripts:
  - docs/engine.md, its section "A session": the code block whose lines
    after '> ' are sent to the engine, one at a time, each followed by
    isready (whose readyok is not shown), so that every answer line stands
    under the line it answers;
  - docs/velkaris-engine.6, its EXAMPLE: the same in roff ('-' as '\\-', the
    version as '\\fIversion\\fP', so that the page names no version);
  - docs/velkaris-cli.6, its EXAMPLES: each '$ velkaris-cli ARGS' line run
    as CLI ARGS, its output below it.
Each is made afresh from the programs given and compared with the doc's,
an info line's time (its milliseconds vary) as any number (with --write,
the doc is written instead, its times kept when nothing else differs). The version comes from the
engine itself (--version), so a new version makes the test fail until the
docs are written again: run
  python3 tests/uci/uci_docs.py --write --engine build/debug/engine/velkaris-engine \\
      --cli build/debug/tools/velkaris-cli
The options: for each option line of the engine's `uci` answer, the line
'- `Name` (type, min to max, default D)' of docs/engine.md's list (the
manual pages are held to the same by tests/install/install_test.sh).
Exit status 0 when all holds; else 1, with 'FAIL:' and what differs.
"""

import argparse
import difflib
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DOCS = os.path.join(HERE, "..", "..", "docs")
sys.path.insert(0, HERE)
from uci_pipe import option_summaries  # noqa: E402


class Failure(Exception):
    pass


def engine_session(engine, commands):
    """The engine's answer to each command, in turn: [(command, [lines])]."""
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    answers = []
    try:
        for c in commands:
            p.stdin.write(c + "\n")
            if c == "quit":
                p.stdin.close()
                rest = p.stdout.read()
                answers.append((c, rest.splitlines()))
                break
            p.stdin.write("isready\n")
            p.stdin.flush()
            lines = []
            # The command's own readyok comes first when it is isready.
            skip = 1 if c == "isready" else 0
            while True:
                line = p.stdout.readline()
                if not line:
                    raise Failure(f"the engine ended after {c!r}")
                line = line.rstrip("\n")
                if line == "readyok":
                    if skip == 0:
                        break
                    skip -= 1
                lines.append(line)
            answers.append((c, lines))
        p.wait(timeout=30)
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
    return answers


def session_block(engine, block, roff, version):
    """The transcript of a block of '> ' lines and answers, made afresh."""
    unescape = (lambda t: t.replace("\\-", "-")) if roff else (lambda t: t)
    commands = [unescape(line[2:]) for line in block if line.startswith("> ")]
    if not commands:
        raise Failure("a session block without a '> ' line")
    out = []
    for c, lines in engine_session(engine, commands):
        out.append("> " + c)
        out += lines
    if roff:
        out = [line.replace("-", "\\-").replace(f"Velkaris {version}", "Velkaris \\fIversion\\fP") for line in out]
    # An info line's time varies from run to run: a transcript that differs
    # from the doc's in its times alone is the doc's.
    return block if [untimed(t) for t in out] == [untimed(t) for t in block] else out


def untimed(line):
    """line with the milliseconds of an info line's time as 'time N'."""
    return re.sub(r"^(info depth .* time )\d+(?= )", r"\1N", line)


def cli_block(cli, block):
    """The transcript of a block of '$ velkaris-cli ARGS' lines and outputs."""
    out = []
    for line in block:
        if not line.startswith("$ "):
            continue
        args = shlex.split(line[2:].replace("\\-", "-"))
        if args[0] != "velkaris-cli":
            raise Failure(f"an example that is not velkaris-cli's: {line}")
        r = subprocess.run([cli] + args[1:], capture_output=True, text=True, timeout=30)
        out.append(line)
        out += [t.replace("-", "\\-") for t in r.stdout.splitlines()]
    return out


def replace_block(text, start, end, make, where):
    """text with the lines between the line start (after the heading where)
    and the next line end replaced by make(those lines)."""
    lines = text.split("\n")
    try:
        head = next(i for i, line in enumerate(lines) if line == where)
        a = next(i for i in range(head, len(lines)) if lines[i] == start) + 1
        b = next(i for i in range(a, len(lines)) if lines[i] == end)
    except StopIteration:
        raise Failure(f"no block '{start}' ... '{end}' after '{where}'") from None
    return "\n".join(lines[:a] + make(lines[a:b]) + lines[b:])


def check_options(engine, text):
    answer = subprocess.run([engine], input="uci\nquit\n", capture_output=True, text=True, timeout=30).stdout
    options = option_summaries(answer)
    if len(options) < 2:
        raise Failure(f"`uci` listed the options {options}")
    for name, summary in options.items():
        if not re.search(rf"^\s*- `{re.escape(name)}` \({re.escape(summary)}\)", text, re.M):
            raise Failure(f"docs/engine.md has no line '- `{name}` ({summary})': the option as `uci` lists it")
    return len(options)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--engine", required=True)
    ap.add_argument("--cli", required=True)
    ap.add_argument("--write", action="store_true", help="write the docs instead of comparing them")
    args = ap.parse_args()
    try:
        version = subprocess.run([args.engine, "--version"], capture_output=True, text=True,
                                 timeout=30).stdout.split()[-1]
        docs = {
            "engine.md": lambda t: replace_block(t, "```", "```",
                                                 lambda b: session_block(args.engine, b, False, version),
                                                 "## A session"),
            "velkaris-engine.6": lambda t: replace_block(t, ".nf", ".fi",
                                                         lambda b: session_block(args.engine, b, True, version),
                                                         ".SH EXAMPLE"),
            "velkaris-cli.6": lambda t: replace_block(t, ".nf", ".fi", lambda b: cli_block(args.cli, b),
                                                      ".SH EXAMPLES"),
        }
        stale = []
        for name, make in docs.items():
            path = os.path.join(DOCS, name)
            with open(path, newline="") as f:
                text = f.read()
            fresh = make(text)
            if fresh == text:
                continue
            if args.write:
                with open(path, "w", newline="") as f:
                    f.write(fresh)
                print(f"wrote docs/{name}")
            else:
                diff = difflib.unified_diff(text.split("\n"), fresh.split("\n"), f"docs/{name}", "made now",
                                            lineterm="", n=1)
                stale.append(f"docs/{name}:\n" + "\n".join(list(diff)[:40]))
        if stale:
            raise Failure("transcripts that the programs no longer give (write them again with --write):\n"
                          + "\n".join(stale))
        with open(os.path.join(DOCS, "engine.md")) as f:
            options = check_options(args.engine, f.read())
    except Failure as f:
        print(f"FAIL: {f}")
        sys.exit(1)
    print(f"the transcripts of docs/engine.md, docs/velkaris-engine.6 and docs/velkaris-cli.6 are what "
          f"velkaris-engine {version} and velkaris-cli answer, and docs/engine.md gives the {options} options "
          f"as `uci` lists them")


if __name__ == "__main__":
    main()
