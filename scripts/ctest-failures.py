#!/usr/bin/env python3
"""ctest-failures.py JUNIT [--silent-only]: the failed tests of one CTest run.

Reads the JUnit file that `ctest --output-junit` wrote and prints each failed
test with the last lines of its output, so that a CI log shows why a test
failed and not only that it did. With --silent-only it prints nothing and
exits 0 only when at least one test failed and every failed test ended
without printing a line of its own: a program that Wine did not start (its
loader's own "wine: ..." lines aside). Every test program here prints before
its first check, so a failed check never passes for one that did not start.
"""
import sys
import xml.etree.ElementTree as ET

TAIL = 15


def failures(path):
    """(name, seconds, output) of each failed test, in the file's order."""
    out = []
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") != "fail":
            continue
        text = case.findtext("system-out") or ""
        out.append((case.get("name", "?"), float(case.get("time") or 0), text))
    return out


def own_lines(text):
    """The output's lines that the test printed, not Wine's loader."""
    return [l for l in text.splitlines() if l.strip() and not l.lower().startswith("wine")]


def main(argv):
    if len(argv) < 2:
        print("usage: ctest-failures.py JUNIT [--silent-only]", file=sys.stderr)
        return 2
    try:
        failed = failures(argv[1])
    except (OSError, ET.ParseError) as e:
        print(f"ctest-failures.py: cannot read {argv[1]}: {e}", file=sys.stderr)
        return 2
    if "--silent-only" in argv[2:]:
        return 0 if failed and all(not own_lines(t) for _, _, t in failed) else 1
    for name, seconds, text in failed:
        why = "; the last lines of its output:" if own_lines(text) else " without a line of output of its own"
        print(f"{name} failed after {seconds:.2f} s{why}")
        for line in text.splitlines()[-TAIL:]:
            print(f"  | {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
