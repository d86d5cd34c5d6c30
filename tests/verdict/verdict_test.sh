#!/usr/bin/env bash
# verdict_test.sh: scripts/test.sh's verdict against stand-ins for cmake,
# ctest, install-deps.sh, wine-run.sh and the stage scripts, so that nothing
# is built or run: for each way a stage can fail, its summary line and that
# the command fails, also with a passing stage beside it; then
# scripts/verdict.py's reading of a GoogleTest program's own results (a
# skipped case, a run of no case), which the end-to-end runs use.
# The stand-in output is CTest 3.25's and GoogleTest 1.12's, as written.
# shellcheck disable=SC2016  # the stand-ins' code is written in single quotes
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree of test.sh and the verdict's scripts, with stand-ins for the rest.
tree=$work/tree
mkdir -p "$tree/scripts" "$tree/bin" "$tree/tests"
for f in test.sh verdict.py ctest-failures.py ctest-run.sh; do cp "$src/scripts/$f" "$tree/scripts/"; done
stub() { mkdir -p "$(dirname "$1")" && printf '#!%s\n%s\n' "$BASH" "$2" >"$1" && chmod +x "$1"; }
stub "$tree/scripts/install-deps.sh" 'exit 0'
stub "$tree/scripts/wine-run.sh" 'exit 0'
# cmake: FAKE_CONFIGURE (a file) is the configuration's output, and it fails;
# FAKE_BUILD=fail fails the build.
stub "$tree/bin/cmake" '
if [ "$1" = --preset ]; then
  [ -n "${FAKE_CONFIGURE:-}" ] && { cat "$FAKE_CONFIGURE"; exit 1; }
  echo "-- Build files have been written to: build/$2"
elif [ "$1" = --build ]; then
  [ "${FAKE_BUILD:-}" = fail ] && { echo "x.cpp:1:1: error: expected declaration"; exit 2; }
  echo "[100%] Built target velkaris"
fi
exit 0'
# ctest: prints $FAKE_CTEST/out, copies $FAKE_CTEST/junit.xml to the file
# of --output-junit, exits $FAKE_CTEST/rc; FAKE_HANG=1 first starts a child
# that sleeps (its pid in $work/hang.pid) and waits for it.
stub "$tree/bin/ctest" '
while [ $# -gt 0 ]; do [ "$1" = --output-junit ] && junit=$2; shift; done
if [ "${FAKE_HANG:-}" = 1 ]; then
  printf "    Start 6: Squares.NamesAndIndicesAgree\n    Start 7: Soak.GamesStartedAtLevel0\n    Start 8: uci.pipe\n"
  echo "1/9 Test #6: Squares.NamesAndIndicesAgree ....   Passed    0.01 sec"
  sleep 60 & echo $! >"$HANG_PID"; wait
fi
cat "$FAKE_CTEST/out"
[ -f "$FAKE_CTEST/junit.xml" ] && cp "$FAKE_CTEST/junit.xml" "$junit"
exit "$(cat "$FAKE_CTEST/rc")"'
# The stage scripts: FAKE_SCRIPT is the code of each.
for s in no-sse2 fuzz release; do stub "$tree/tests/$s/run.sh" 'eval "$FAKE_SCRIPT"'; done
cp "$tree/tests/release/run.sh" "$tree/tests/release/reproducible.sh"

# ctest_case NAME RC: a CTest run whose output (stdin) and JUnit file
# ($junit, if set) are those given.
ctest_case() {
  mkdir -p "$work/ctest/$1"
  cat >"$work/ctest/$1/out"
  echo "$2" >"$work/ctest/$1/rc"
  [ -n "${junit:-}" ] && printf '%s\n' "$junit" >"$work/ctest/$1/junit.xml"
  junit=""
}
# testcase NAME STATUS [CHILD]: one JUnit testcase of CTest's.
testcase() {
  printf '\t<testcase name="%s" classname="%s" time="%s" status="%s">%s\n\t\t<system-out>%s</system-out>\n\t</testcase>\n' \
    "$1" "$1" "${TIME:-0.01}" "$2" "${3:-}" "${OUT:-}"
}
suite() { printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="%s">\n%s\n</testsuite>' "$1" "$2"; }

fails=0
fail() { echo "FAIL: $case: $*"; fails=$((fails + 1)); }
# run CASE STAGE...: test.sh with the FAKE_ settings; sets rc, out and line
# (the summary line of the first stage named).
run() {
  case=$1
  shift
  out=$(PATH=$tree/bin:$PATH HANG_PID=$work/hang.pid JOBS=1 "$tree/scripts/test.sh" "$@" 2>&1)
  rc=$?
  line=$(sed -n '/^== summary$/,$p' <<<"$out" | grep -m 1 "^$1")
}
# expect CASE STAGE LINE [STAGE...]: the command fails, and STAGE's summary
# line is LINE (a pattern of bash's [[ == ]]), also beside a passing stage.
expect() {
  local name=$1 stage=$2 want=$3
  shift 3
  run "$name" "$stage" "$@"
  [ $rc -eq 1 ] || fail "exit $rc, not 1"
  [[ $out == *$'\n'"FAILURES (logs in build/logs)" ]] || fail "does not end with FAILURES: ${out##*$'\n'}"
  # shellcheck disable=SC2053  # want is a pattern
  [[ $line == $want ]] || fail "summary line: '$line'"
}
export FAKE_CTEST=$work/ctest/pass FAKE_CONFIGURE="" FAKE_BUILD="" FAKE_HANG=""
export FAKE_SCRIPT='echo "fuzz: 1234 executions, no crash"'

junit=$(suite 2 "$(testcase Squares.NamesAndIndicesAgree run)
$(testcase uci.pipe run)")
ctest_case pass 0 <<'OUT'
Test project /build/debug
    Start 1: Squares.NamesAndIndicesAgree
1/2 Test #1: Squares.NamesAndIndicesAgree ....   Passed    0.01 sec
    Start 2: uci.pipe
2/2 Test #2: uci.pipe ........................   Passed    1.20 sec

100% tests passed, 0 tests failed out of 2

Total Test time (real) =   1.25 sec
OUT
run "every stage passes" native fuzz
[ $rc -eq 0 ] || fail "exit $rc: $out"
[ "$(sed -n '/^== summary$/,$p' <<<"$out")" = "== summary
native: 100% tests passed, 0 tests failed out of 2
fuzz: 1234 executions, no crash
ALL PASSED" ] || fail "summary: $out"

# first-run runs beside the other stages from the start; its line comes in
# its place, and its verdict counts as any other stage's.
stub "$tree/tests/first-run/run.sh" 'eval "$FAKE_FIRST_RUN"'
export FAKE_FIRST_RUN='echo "first-run: the window after 1 s; then native: ok"'
run "first-run passes beside the others" native first-run
[ $rc -eq 0 ] || fail "exit $rc: $out"
[ "$(sed -n '/^== summary$/,$p' <<<"$out")" = "== summary
native: 100% tests passed, 0 tests failed out of 2
first-run: the window after 1 s; then native: ok
ALL PASSED" ] || fail "summary: $out"
FAKE_FIRST_RUN='echo "first-run: FAILED: NO ARCHIVE: its Release could not be fetched"; exit 1' \
  expect "first-run fails beside the others" first-run \
  "first-run: FAILED: NO ARCHIVE: its Release could not be fetched (exit 1; see build/logs/first-run.log)" native
FAKE_FIRST_RUN='exit 0' expect "first-run without its summary" first-run \
  "first-run: ENDED WITHOUT ITS SUMMARY: its last line is '' (see build/logs/first-run.log)" native

# ---- the rows of the table in docs/testing.md -------------------------------
junit=$(suite 2 "$(testcase Squares.NamesAndIndicesAgree run)
$(testcase uci.seeds fail '<failure message=""/>')")
ctest_case failed 8 <<'OUT'
Test project /build/debug
    Start 2: uci.seeds
1/2 Test #2: uci.seeds .......................***Failed    2.10 sec
50% tests passed, 1 tests failed out of 2

Total Test time (real) =   2.15 sec

The following tests FAILED:
	  2 - uci.seeds (Failed)
Errors while running CTest
OUT
FAKE_CTEST=$work/ctest/failed expect "a test failed" native \
  "native: 50% tests passed, 1 tests failed out of 2; FAILED: uci.seeds (Failed)" fuzz

junit=$(suite 3 "$(testcase Squares.NamesAndIndicesAgree run)
$(testcase ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone notrun '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>')
$(testcase uci.harness notrun '<skipped message="Unable to find executable"/>')")
ctest_case skipped 8 <<'OUT'
Test project /build/debug
2/3 Test #2: ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone ...***Skipped   0.01 sec
Unable to find executable: /build/debug/tests/uci/uci_harness.py
3/3 Test #3: uci.harness .....................***Not Run   0.00 sec

67% tests passed, 1 tests failed out of 3

Total Test time (real) =   0.05 sec

The following tests did not run:
	  2 - ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone (Skipped)

The following tests FAILED:
	  3 - uci.harness (Not Run)
Errors while running CTest
OUT
FAKE_CTEST=$work/ctest/skipped expect "a test skipped, or its program missing" native \
  "native: 67% tests passed, 1 tests failed out of 3; NOT RUN: ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone (Skipped), uci.harness (Not Run)" fuzz
# A skip alone: CTest counts it as passed, and says so only apart.
junit=$(suite 1 "$(testcase ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone notrun '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>')")
ctest_case skip-alone 0 <<'OUT'
1/1 Test #1: ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone ...***Skipped   0.01 sec

100% tests passed, 0 tests failed out of 1

Total Test time (real) =   0.02 sec

The following tests did not run:
	  1 - ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone (Skipped)
OUT
FAKE_CTEST=$work/ctest/skip-alone expect "a skip alone, CTest's status 0" native \
  "native: 100% tests passed, 0 tests failed out of 1; NOT RUN: ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone (Skipped)"

ctest_case no-list 8 <<'OUT'
Test project /build/mingw-x64
wine-run.sh: Wine is not installed (run scripts/install-deps.sh)
CMake Error at /usr/share/cmake-3.25/Modules/GoogleTestAddTests.cmake:112 (message):
  Error running test executable.

    Path: '/build/mingw-x64/tests/core/velkaris_core_test.exe'
    Result: 127
    Output:
      

Call Stack (most recent call first):
  /build/mingw-x64/tests/core/velkaris_core_test[1]_include.cmake:6 (gtest_discover_tests_impl)
  CTestTestfile.cmake:7 (include)


Errors while running CTest
OUT
FAKE_CTEST=$work/ctest/no-list expect "a test program could not list its tests" windows-x64 \
  "windows-x64: NO TEST RAN: /build/mingw-x64/tests/core/velkaris_core_test.exe could not list its tests (result: 127: wine-run.sh: Wine is not installed (run scripts/install-deps.sh)) (see build/logs/windows-x64.log)" fuzz

junit=$(suite 0 "")
ctest_case none 8 <<'OUT'
Test project /build/debug
No tests were found!!!
Errors while running CTest
OUT
FAKE_CTEST=$work/ctest/none expect "no tests found" native \
  "native: NO TEST RAN: No tests were found!!! (see build/logs/native.log)" fuzz

cat >"$work/configure" <<'OUT'
Preset CMake variables:

CMake Error at CMakeLists.txt:5 (project):
  The CMAKE_CXX_COMPILER:

    x86_64-w64-mingw32-g++-posix

  is not a full path and was not found in the PATH.

-- Configuring incomplete, errors occurred!
OUT
FAKE_CONFIGURE=$work/configure expect "the configuration failed" windows-x64 \
  "windows-x64: CONFIGURE FAILED: CMake Error at CMakeLists.txt:5 (project): The CMAKE_CXX_COMPILER: x86_64-w64-mingw32-g++-posix is not a full path and was not found in the PATH. (see build/logs/windows-x64.log)" fuzz

FAKE_BUILD=fail expect "the build failed" native "native: BUILD FAILED (see build/logs/native.log)" fuzz

chmod -x "$tree/tests/fuzz/run.sh"
expect "a stage script not executable" fuzz "fuzz: CANNOT RUN: tests/fuzz/run.sh is not executable" native
mv "$tree/tests/fuzz/run.sh" "$work/fuzz-run.sh"
expect "a stage script missing" fuzz "fuzz: CANNOT RUN: tests/fuzz/run.sh is missing" native
mv "$work/fuzz-run.sh" "$tree/tests/fuzz/run.sh"
chmod +x "$tree/tests/fuzz/run.sh"

FAKE_SCRIPT='echo building; echo "release: FAILED: no build/mingw-x64/tests/e2e/velkaris_e2e.exe"; exit 1' \
  expect "a stage script failed" release \
  "release: FAILED: no build/mingw-x64/tests/e2e/velkaris_e2e.exe (exit 1; see build/logs/release.log)" native
FAKE_SCRIPT='echo "Segmentation fault"; exit 139' expect "a stage script failed without its summary" fuzz \
  "fuzz: FAILED (exit 139): Segmentation fault (see build/logs/fuzz.log)" native
FAKE_SCRIPT='echo "fuzz: 10 executions"; echo "done"' expect "a stage script ended with 0 but without its summary" fuzz \
  "fuzz: ENDED WITHOUT ITS SUMMARY: its last line is 'done' (see build/logs/fuzz.log)" native

# ---- a skip inside a program, a program that ran no case, a limit run out ----
inner='verdict: velkaris_e2e.exe: 13 of 14 cases passed; NOT RUN: E2E.LostGameOffersARematch (Skipped)'
junit=$(suite 2 "$(testcase e2e.imports run)
$(OUT="[ RUN      ] E2E.LostGameOffersARematch
$inner" testcase e2e.window fail '<failure message=""/>')")
ctest_case inner-skip 8 <<'OUT'
50% tests passed, 1 tests failed out of 2

The following tests FAILED:
	 98 - e2e.window (Failed)
Errors while running CTest
OUT
FAKE_CTEST=$work/ctest/inner-skip expect "a skip inside a program" windows-x64 \
  "windows-x64: 50% tests passed, 1 tests failed out of 2; FAILED: e2e.window (Failed; velkaris_e2e.exe: 13 of 14 cases passed; NOT RUN: E2E.LostGameOffersARematch (Skipped))" fuzz

junit=$(suite 2 "$(testcase e2e.imports run)
$(TIME=120.02 testcase Soak.GamesStartedAtLevel0 fail '<failure message=""/>')")
ctest_case timeout 8 <<'OUT'
50% tests passed, 1 tests failed out of 2

The following tests FAILED:
	  7 - Soak.GamesStartedAtLevel0 (Timeout)
Errors while running CTest
OUT
FAKE_CTEST=$work/ctest/timeout expect "a test's limit ran out" native \
  "native: 50% tests passed, 1 tests failed out of 2; FAILED: Soak.GamesStartedAtLevel0 (Timeout: its limit ran out after 120 s)" fuzz

# The stage's own limit: its process group is killed, the child included.
rm -f "$work/hang.pid"
FAKE_HANG=1 VELKARIS_STAGE_LIMIT=2 expect "the stage's limit ran out in its tests" native \
  "native: TIME LIMIT: the stage's limit of 2 s ran out in the tests (see build/logs/native.log); still running: Soak.GamesStartedAtLevel0, uci.pipe"
if [ -s "$work/hang.pid" ]; then
  # (a child of no parent may stay a zombie here: that is ended)
  state=$(cut -d ' ' -f 3 "/proc/$(cat "$work/hang.pid")/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ] && fail "the stage's child still runs ($state)"
else
  fail "the stand-in ctest did not start its child"
fi
# test.sh ended from outside (CI cancelling a job) ends the stage with it.
case="test.sh ended by a signal"
rm -f "$work/hang.pid"
FAKE_HANG=1 PATH=$tree/bin:$PATH HANG_PID=$work/hang.pid JOBS=1 "$tree/scripts/test.sh" native >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -s "$work/hang.pid" ] && break; sleep 0.1; done
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 130 ] || fail "exit $rc, not 130"
sleep 0.2
state=$(cut -d ' ' -f 3 "/proc/$(cat "$work/hang.pid" 2>/dev/null)/stat" 2>/dev/null)
[ -n "$state" ] && [ "$state" != Z ] && fail "the stage's child still runs ($state)"
VELKARIS_STAGE_LIMIT=2 FAKE_SCRIPT='echo "fuzzing"; sleep 60' expect "the stage's limit ran out in its script" fuzz \
  "fuzz: TIME LIMIT: the stage's limit of 2 s ran out in tests/fuzz/run.sh (see build/logs/fuzz.log); its last line: 'fuzzing'"

# No JUnit file: the run's results cannot be read, so it does not pass.
ctest_case no-junit 0 <"$work/ctest/pass/out"
FAKE_CTEST=$work/ctest/no-junit expect "CTest wrote no JUnit file" native \
  "native: 100% tests passed, 0 tests failed out of 2; CTEST FAILED: no results file */native.junit.xml (see build/logs/native.log)"

# Results that are not those of the run (fewer tests than CTest ran).
junit=$(suite 1 "$(testcase Squares.NamesAndIndicesAgree run)")
ctest_case short-junit 0 <"$work/ctest/pass/out"
FAKE_CTEST=$work/ctest/short-junit expect "the JUnit file lists fewer tests than ran" native \
  "native: 100% tests passed, 0 tests failed out of 2; CTEST FAILED: */native.junit.xml lists 1 tests, not 2 (see build/logs/native.log)"

# ---- a GoogleTest program's own results (the end-to-end runs) ----------------
# gtest CASE WANT_RC WANT_LINE STATUS: verdict.py on the XML given on stdin.
gtest() {
  case=$1
  cat >"$work/gtest.xml"
  got=$(python3 "$tree/scripts/verdict.py" gtest "$work/gtest.xml" velkaris_e2e.exe "$4")
  grc=$?
  [ $grc -eq "$2" ] || fail "exit $grc, not $2"
  [ "$got" = "$3" ] || fail "line: '$got'"
}
gtest "a program whose every case passed" 0 "verdict: velkaris_e2e.exe: 2 of 2 cases passed" 0 <<'XML'
<testsuites tests="2" failures="0" disabled="0" errors="0" name="AllTests">
  <testsuite name="E2E" tests="2" failures="0" disabled="0" skipped="0" errors="0">
    <testcase name="LostGameOffersARematch" status="run" result="completed" classname="E2E"/>
    <testcase name="ClosingEndsWithExitCodeZero" status="run" result="completed" classname="E2E"/>
  </testsuite>
</testsuites>
XML
gtest "a skip inside a program" 1 "verdict: velkaris_e2e.exe: 1 of 2 cases passed; NOT RUN: E2E.LostGameOffersARematch (Skipped)" 0 <<'XML'
<testsuites tests="2" failures="0" disabled="0" errors="0" name="AllTests">
  <testsuite name="E2E" tests="2" failures="0" disabled="0" skipped="1" errors="0">
    <testcase name="LostGameOffersARematch" status="run" result="skipped" classname="E2E">
      <skipped message="tests/e2e/e2e_test.cpp:531&#x0A;"><![CDATA[tests/e2e/e2e_test.cpp:531]]></skipped>
    </testcase>
    <testcase name="ClosingEndsWithExitCodeZero" status="run" result="completed" classname="E2E"/>
  </testsuite>
</testsuites>
XML
gtest "a failed case" 1 "verdict: velkaris_e2e.exe: 0 of 1 cases passed; FAILED: E2E.ClosingEndsWithExitCodeZero (exit 1)" 1 <<'XML'
<testsuites tests="1" failures="1" disabled="0" errors="0" name="AllTests">
  <testsuite name="E2E" tests="1" failures="1" disabled="0" skipped="0" errors="0">
    <testcase name="ClosingEndsWithExitCodeZero" status="run" result="completed" classname="E2E">
      <failure message="e2e_test.cpp:740&#x0A;exit code 3" type=""/>
    </testcase>
  </testsuite>
</testsuites>
XML
gtest "a program that ran no case (a filter that matches none)" 1 "verdict: velkaris_e2e.exe: NO TEST RAN: the program ran no case" 0 <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="0" failures="0" disabled="0" errors="0" time="0" name="AllTests">
</testsuites>
XML
rm "$work/gtest.xml"
case="a program that wrote no results"
got=$(python3 "$tree/scripts/verdict.py" gtest "$work/gtest.xml" velkaris_e2e.exe 0)
grc=$?
[ $grc -eq 1 ] || fail "exit $grc, not 1"
[ "$got" = "verdict: velkaris_e2e.exe: NO TEST RAN: no results file $work/gtest.xml" ] || fail "line: '$got'"

[ $fails -eq 0 ] || { echo "verdict_test.sh: $fails failures"; exit 1; }
echo "verdict_test.sh: all cases pass"
