#!/usr/bin/env python3
"""ctest-failures.py JUNIT: the failed tests of one CTest run.

Reads the JUnit file that `ctest --output-junit` wrote and prints each failed
test, and each that did not run (skipped, or its program missing), with the lines of its output that tell why: from the last GoogleTest
"[ RUN      ]" line on (a failed check, or the crash that Wine reports), or
else its last lines, so that a CI log shows why a test failed. Each is said
to have failed a check (a "file:line: Failure" or "[  FAILED  ]" line) or
not (a program that crashed or that Wine did not start, or a script test).
"""
import re
import sys
import xml.etree.ElementTree as ET

TAIL = 15
FROM_RUN = 25
FAILED_CHECK = re.compile(r"^\S.*:\d+: Failure\r?$|^\[  FAILED  \] ", re.MULTILINE)


def failures(path):
    """(name, what, seconds, output) of each test that failed or did not
    run, in the file's order."""
    out = []
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") == "run":
            continue
        what = "failed" if case.get("status") == "fail" else "did not run"
        text = case.findtext("system-out") or ""
        out.append((case.get("name", "?"), what, float(case.get("time") or 0), text))
    return out


def main(argv):
    if len(argv) != 2:
        print("usage: ctest-failures.py JUNIT", file=sys.stderr)
        return 2
    try:
        failed = failures(argv[1])
    except (OSError, ET.ParseError) as e:
        print(f"ctest-failures.py: cannot read {argv[1]}: {e}", file=sys.stderr)
        return 2
    for name, what, seconds, text in failed:
        lines = text.splitlines()
        if not any(l.strip() for l in lines):
            print(f"{name} {what} after {seconds:.2f} s without a line of output")
            continue
        kind = "a check failed" if FAILED_CHECK.search(text) else "no check failed"
        runs = [i for i, l in enumerate(lines) if l.startswith("[ RUN      ]")]
        shown = lines[runs[-1] : runs[-1] + FROM_RUN] if runs else lines[-TAIL:]
        print(f"{name} {what} after {seconds:.2f} s ({kind}); its output:")
        for line in shown:
            print(f"  | {line.rstrip()}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
