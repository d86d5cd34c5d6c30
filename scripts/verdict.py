#!/usr/bin/env python3
"""verdict.py: whether a test run passed, read from the XML results it wrote.

The one reading of test results that every stage of test.sh uses: the CTest
stages, the no-sse2 stage's runs and the end-to-end programs (each of which
is one CTest test but many GoogleTest cases). A run passes only if at least
one test ran, every test that should run ran, and none failed: a skipped
test, a test whose program is missing and a program that ran no case all
fail it.

  verdict.py ctest OUTPUT JUNIT STATUS [LOG]
      OUTPUT is what `ctest` printed, JUNIT the file of its --output-junit,
      STATUS its exit status, LOG the log that the summary points to. Prints one line, the run's
      summary: CTest's "N% tests passed" line and then the failed tests by
      name ("FAILED: ...") and those that did not run ("NOT RUN: ..."), each
      with CTest's reason; or "NO TEST RAN: ..." with why.
  verdict.py gtest XML PROGRAM [STATUS]
      XML is the file of a GoogleTest program's --gtest_output=xml:, STATUS
      the program's exit status. Prints one line starting "verdict: ", which
      the ctest verdict quotes for a failed test whose output holds it.

Exits 0 if the run passed, 1 if not, 2 on a usage error.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

MARK = "verdict: "
PASSED_LINE = re.compile(r"^\d+% tests passed, \d+ tests? failed out of \d+")
LISTED = re.compile(r"^\s+\d+ - (.+) \(([^()]*)\)\s*$")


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


def first_line(text, pattern):
    for line in text.splitlines():
        if re.search(pattern, line):
            return line.strip()
    return ""


def no_test_ran(output):
    """Why CTest ran no test, from its output."""
    # A test program that could not list its tests stops the whole run,
    # gtest_discover_tests reporting its path, its result and its output.
    m = re.search(r"^\s*Path: '(.*)'\s*$", output, re.MULTILINE)
    if m:
        program = m.group(1)
        result = re.search(r"^\s*Result: (.*)$", output, re.MULTILINE)
        why = result.group(1).strip() if result else "?"
        # What it said: its output as CTest quotes it, or else what it wrote
        # to its error stream, which CTest prints just above the error.
        said = ""
        out = re.search(r"^\s*Output:\s*\n((?:.*\n?)*?)(?:^Call Stack|\Z)", output, re.MULTILINE)
        if out:
            said = next((l.strip() for l in out.group(1).splitlines() if l.strip()), "")
        if not said:
            before = output[: output.find("CMake Error at")].splitlines()
            said = " ".join(l.strip() for l in before if l.strip() and not l.startswith("Test project"))
        return f"NO TEST RAN: {program} could not list its tests (result: {why}" + (f": {said})" if said else ")")
    line = first_line(output, r"No tests were found") or first_line(output, r"(?i)error")
    return "NO TEST RAN: " + (line or "CTest printed no summary")


def inner_verdict(text):
    """The last verdict line that a test's own output holds, if any."""
    found = [l[len(MARK):].strip() for l in (text or "").splitlines() if l.startswith(MARK)]
    return found[-1] if found else ""


def ctest(output_path, junit_path, status, log):
    try:
        with open(output_path, encoding="utf-8", errors="replace") as f:
            output = f.read()
    except OSError as e:
        return 1, f"NO TEST RAN: no output of CTest ({e})"
    see = f" (see {log})" if log else ""
    head = ""
    for line in output.splitlines():
        if PASSED_LINE.match(line):
            head = line.strip()
    # CTest's reason for each test it lists as failed or as not run.
    reasons = {}
    for line in output.splitlines():
        m = LISTED.match(line)
        if m:
            reasons[m.group(1)] = m.group(2)
    root, why = read_xml(junit_path)
    if not head:
        return 1, no_test_ran(output) + see
    if root is None:
        return 1, f"{head}; CTEST FAILED: {why}{see}"
    failed, not_run = [], []
    cases = list(root.iter("testcase"))
    for case in cases:
        name = case.get("name", "?")
        state = case.get("status")
        if state == "run":
            continue
        if state == "fail":
            reason = reasons.get(name, "Failed")
            if reason == "Timeout":
                reason = f"Timeout: its limit ran out after {float(case.get('time') or 0):.0f} s"
            inner = inner_verdict(case.findtext("system-out"))
            failed.append(f"{name} ({reason}" + (f"; {inner})" if inner else ")"))
        else:
            # Skipped (GTEST_SKIP, a skip return code), its program missing,
            # or disabled: none of it may pass in silence.
            skipped = case.find("skipped")
            default = "Skipped" if skipped is not None and "SKIP" in skipped.get("message", "") else "Not Run"
            not_run.append(f"{name} ({reasons.get(name, default)})")
    if not cases:
        return 1, f"{head}; NO TEST RAN: {junit_path} lists no test{see}"
    ran = int(re.search(r"out of (\d+)", head).group(1))
    if len(cases) != ran:
        return 1, f"{head}; CTEST FAILED: {junit_path} lists {len(cases)} tests, not {ran}{see}"
    result = head
    if failed:
        result += "; FAILED: " + names(failed)
    if not_run:
        result += "; NOT RUN: " + names(not_run)
    if not failed and not not_run and (status != 0 or not head.startswith("100% tests passed")):
        result += f"; CTEST FAILED: {first_line(output, r'(?i)error') or 'CTest did not pass every test'}{see}"
        return 1, result
    return (1 if failed or not_run else 0), result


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
    if len(argv) >= 5 and argv[1] in ("ctest", "gtest"):
        try:
            status = int(argv[4])
        except ValueError:
            status = None
    if len(argv) in (5, 6) and argv[1] == "ctest" and status is not None:
        rc, line = ctest(argv[2], argv[3], status, argv[5] if len(argv) == 6 else "")
    elif len(argv) in (4, 5) and argv[1] == "gtest":
        rc, line = gtest(argv[2], argv[3], status)
    else:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        print("usage: verdict.py ctest OUTPUT JUNIT STATUS [LOG] | verdict.py gtest XML PROGRAM [STATUS]", file=sys.stderr)
        return 2
    print(line)
    return rc


if __name__ == "__main__":
    sys.exit(main(sys.argv))
