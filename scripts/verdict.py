#!/usr/bin/env python3
"""verdict.py: whether a test run passed, read from the XML results it wrote.

The one reader of test results: every stage of test.sh is a CTest run of a
preset (CMakePresets.json), whose JUnit file this reads; the end-to-end
drivers and the first-run stage's root, each one CTest test, read their own
results with it too. A run passes only if its results can be read, at least
one test ran, every test listed ran and passed, and CTest itself exited 0:
a failed test, a skipped one, one whose program is missing, one left out by
a fixture that failed, and a run of no test all fail it. CTest's printed
text decides nothing; the log is named for the reader of the line.

  verdict.py junit STAGE JUNIT STATUS [LOG]
      JUNIT is the file that CTest wrote (the test preset's outputJUnitFile),
      STATUS CTest's exit status, LOG the log that the line points to.
      Prints one line, the stage's summary: "STAGE: N of M tests passed",
      then the failed tests by name ("FAILED: ...") and those that did not
      run ("NOT RUN: ..."), each with why; or "STAGE: NO RESULTS: ..." when
      the file is missing or unreadable. A test whose output holds a line
      "verdict: ..." (a program that is one CTest test of many cases) has
      that line quoted when it failed; a run whose every test has one
      quotes them all.
  verdict.py gtest XML PROGRAM [STATUS]
      XML is the file of a GoogleTest program's --gtest_output=xml:, STATUS
      the program's exit status. Prints one line starting "verdict: ".

Exits 0 if the run passed, 1 if not, 2 on a usage error.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

MARK = "verdict: "


def names(items):
    return ", ".join(items)


def read_xml(path):
    """The root element of PATH, or None with why not."""
    if not os.path.isfile(path):
        return None, f"no results file {path}"
    try:
        return ET.parse(path).getroot(), None
    except ET.ParseError as e:
        return None, f"unreadable results file {path}: {e}"


SHOWN = 10


def shown(items):
    """ITEMS by name, at most SHOWN of them; the tests left out by one
    fixture's failure are counted together."""
    fixture = [i for i in items if i.endswith("(Fixture dependency failed)")]
    rest = [i for i in items if i not in fixture]
    out = rest[:SHOWN] + ([f"{len(rest) - SHOWN} more"] if len(rest) > SHOWN else [])
    if len(fixture) > 1:
        out.append(f"{len(fixture)} tests (Fixture dependency failed)")
    else:
        out += fixture
    return out


def inner_verdict(text):
    """The last verdict line that a test's own output holds, if any."""
    found = [l[len(MARK):].strip() for l in (text or "").splitlines() if l.startswith(MARK)]
    return found[-1] if found else ""


def first_error(log):
    """For the reader only (it decides nothing): the first line of LOG that
    names an error, so that a run that wrote no results says what stopped
    it."""
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return ""
    for i, line in enumerate(lines):
        if line.startswith("CMake Error") or re.match(r"^\S+:\d+:(\d+:)? (fatal )?error: ", line):
            # CMake's error is the line and the indented ones under it.
            text = [line.strip()]
            for more in lines[i + 1 : i + 12]:
                if more and not more[0].isspace():
                    break
                if more.strip() and not more.strip().startswith("Call Stack"):
                    text.append(more.strip())
            return " ".join(text)[:400]
    return ""


def junit(stage, junit_path, status, log):
    see = f" (see {log})" if log else ""
    root, why = read_xml(junit_path)
    if root is None:
        said = first_error(log) if log else ""
        return 1, f"{stage}: NO RESULTS: {why}, CTest exit {status}" + (f"; {said}" if said else "") + see
    cases = list(root.iter("testcase"))
    declared = root.get("tests")
    if not cases:
        return 1, f"{stage}: NO TEST RAN: {junit_path} lists no test (CTest exit {status}){see}"
    if declared is not None and declared != str(len(cases)):
        return 1, f"{stage}: NO RESULTS: {junit_path} says {declared} tests and lists {len(cases)}{see}"
    failed, not_run, passed = [], [], []
    for case in cases:
        name = case.get("name", "?")
        state = case.get("status")
        inner = inner_verdict(case.findtext("system-out"))
        if state == "run":
            passed.append((name, inner))
        elif state == "fail":
            seconds = float(case.get("time") or 0)
            failed.append(f"{name} (failed after {seconds:.0f} s" + (f"; {inner})" if inner else ")"))
        else:
            # Skipped (GTEST_SKIP, a skip return code), its program missing,
            # a fixture it needs failed, or disabled: none of it may pass.
            skipped = case.find("skipped")
            why = skipped.get("message", "") if skipped is not None else ""
            not_run.append(f"{name} ({why or 'not run'}" + (f"; {inner})" if inner else ")"))
    line = f"{stage}: {len(passed)} of {len(cases)} tests passed"
    if failed:
        line += "; FAILED: " + names(shown(failed))
    if not_run:
        line += "; NOT RUN: " + names(shown(not_run))
    if failed or not_run:
        return 1, line + see
    if status != 0:
        return 1, f"{line}; CTEST FAILED: it exited {status} with every test passed{see}"
    # A run whose every test gives a verdict line of its own (the fuzz runs,
    # the release check, the first-run root) quotes them.
    if all(inner for _, inner in passed):
        if len(passed) == 1:
            line += f": {passed[0][1]}"
        else:
            line += ": " + "; ".join(f"{name}: {inner}" for name, inner in passed)
    return 0, line


def gtest(xml_path, program, status):
    root, why = read_xml(xml_path)
    exit_note = f" (exit {status})" if status not in (None, 0) else ""
    if root is None:
        return 1, f"{MARK}{program}: NO TEST RAN: {why}{exit_note}"
    failed, not_run, passed = [], [], 0
    for case in root.iter("testcase"):
        name = f"{case.get('classname', '?')}.{case.get('name', '?')}"
        result = case.get("result", "completed")
        if case.find("failure") is not None or case.find("error") is not None:
            failed.append(name)
        elif case.get("status") == "notrun" or result in ("skipped", "suppressed"):
            not_run.append(f"{name} ({'Skipped' if result == 'skipped' else 'Disabled'})")
        else:
            passed += 1
    if not (failed or not_run or passed):
        return 1, f"{MARK}{program}: NO TEST RAN: the program ran no case{exit_note}"
    line = f"{MARK}{program}: {passed} of {passed + len(failed) + len(not_run)} cases passed"
    if failed:
        line += "; FAILED: " + names(failed)
    if not_run:
        line += "; NOT RUN: " + names(not_run)
    bad = bool(failed or not_run or exit_note)
    return (1 if bad else 0), line + exit_note


def main(argv):
    status = None
    if len(argv) >= 5:
        try:
            status = int(argv[4])
        except ValueError:
            status = None
    if len(argv) in (5, 6) and argv[1] == "junit" and status is not None:
        rc, line = junit(argv[2], argv[3], status, argv[5] if len(argv) == 6 else "")
    elif len(argv) in (4, 5) and argv[1] == "gtest" and (len(argv) == 4 or status is not None):
        rc, line = gtest(argv[2], argv[3], status)
    else:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        print("usage: verdict.py junit STAGE JUNIT STATUS [LOG] | verdict.py gtest XML PROGRAM [STATUS]", file=sys.stderr)
        return 2
    print(line)
    return rc


if __name__ == "__main__":
    sys.exit(main(sys.argv))
