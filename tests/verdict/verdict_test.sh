#!/usr/bin/env bash
# verdict_test.sh: the checks that scripts/test.sh's verdict relies on.
#   - test.sh against stand-ins for cmake and ctest (nothing is built or
#     run): for each way a stage can fail, its summary line and that the
#     command fails, also beside a passing stage; the one reader,
#     scripts/verdict.py, on each kind of JUnit file CTest writes, CTest's
#     exit status among what it reads; the ctest command line test.sh
#     gives (the preset's, nothing overriding it); a test.sh ended by TERM
#     or by KILL ends everything it started.
#   - CMakePresets.json: every stage of test.sh has a workflow preset of
#     its name whose steps are the stage's presets, and a test preset that
#     is strict, writes its JUnit file where test.sh reads it, runs no
#     test at all as an error and limits each test as docs/testing.md says.
#   - scripts/check-layers.sh against a small stand-in tree: its version
#     check and its reach check, beside a commented-out add_subdirectory.
#   - scripts/wine-run.sh --hold TREE against stand-ins for Wine: it holds
#     TREE's own prefix, not the one per user.
# Each configuration's own list of tests is checked by its test
# tests.listed (tests/verdict/listed.sh), from CTest's own listing.
# shellcheck disable=SC2016  # the stand-ins' code is written in single quotes
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fails=0
fail() { echo "FAIL: $case: $*"; fails=$((fails + 1)); }

# A tree of test.sh and the verdict's scripts, with stand-ins for the rest.
tree=$work/tree
mkdir -p "$tree/scripts" "$tree/bin" "$tree/tests"
for f in test.sh verdict.py ctest-failures.py; do cp "$src/scripts/$f" "$tree/scripts/"; done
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
# ctest: its arguments go to $CTEST_ARGS; it prints $FAKE_CTEST/out, copies
# $FAKE_CTEST/junit.xml to the JUnit file of the preset it is given (as the
# test presets name it) and exits $FAKE_CTEST/rc. FAKE_HANG=1 first starts
# a child that sleeps holding $HANG_LOCK, says so in $HANG_STARTED once it
# holds it (said before, a loaded machine let the test look before the lock
# was taken) and waits for it.
stub "$tree/bin/ctest" '
echo "$*" >>"$CTEST_ARGS"
[ "$1" = --preset ] && preset=$2
if [ "${FAKE_HANG:-}" = 1 ]; then
  printf "    Start 6: Squares.NamesAndIndicesAgree\n    Start 7: Soak.GamesStartedAtLevel0\n    Start 8: uci.pipe\n"
  echo "1/9 Test #6: Squares.NamesAndIndicesAgree ....   Passed    0.01 sec"
  flock "$HANG_LOCK" sh -c "echo started >\"\$HANG_STARTED\"; exec sleep 60" & wait
fi
cat "$FAKE_CTEST/out"
[ -f "$FAKE_CTEST/junit.xml" ] && cp "$FAKE_CTEST/junit.xml" "build/logs/$preset.junit.xml"
exit "$(cat "$FAKE_CTEST/rc")"'
mkdir -p "$tree/tests/first-run"

# ctest_case NAME RC: a CTest run whose JUnit file is $junit (none if
# empty), its exit status RC.
ctest_case() {
  mkdir -p "$work/ctest/$1"
  echo "CTest's own text, which decides nothing" >"$work/ctest/$1/out"
  echo "$2" >"$work/ctest/$1/rc"
  [ -n "${junit:-}" ] && printf '%s\n' "$junit" >"$work/ctest/$1/junit.xml"
  junit=""
}
# testcase NAME STATUS [CHILD]: one JUnit testcase of CTest 3.25's.
testcase() {
  printf '\t<testcase name="%s" classname="%s" time="%s" status="%s">%s\n\t\t<system-out>%s</system-out>\n\t</testcase>\n' \
    "$1" "$1" "${TIME:-0.01}" "$2" "${3:-}" "${OUT:-}"
}
suite() { printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="%s">\n%s\n</testsuite>' "$1" "$2"; }

# run CASE STAGE...: test.sh with the FAKE_ settings; sets rc, out and line
# (the summary line of the first stage named).
run() {
  case=$1
  shift
  rm -f "$work/ctest.args"
  out=$(cd "$tree" && PATH=$tree/bin:$PATH CTEST_ARGS=$work/ctest.args HANG_LOCK=$work/hang.lock \
    HANG_STARTED=$work/hang.started JOBS=1 "$tree/scripts/test.sh" "$@" 2>&1)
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
# test.sh in no PID namespace of its own, but where a case asks for one.
export VELKARIS_TEST_NAMESPACE=none

junit=$(suite 2 "$(testcase Squares.NamesAndIndicesAgree run)
$(testcase uci.pipe run)")
ctest_case pass 0
run "every stage passes" native fuzz
[ $rc -eq 0 ] || fail "exit $rc: $out"
[ "$(sed -n '/^== summary$/,$p' <<<"$out")" = "== summary
native: 2 of 2 tests passed
fuzz: 2 of 2 tests passed
ALL PASSED" ] || fail "summary: $out"
# The ctest command line: the stage's test preset and the jobs, nothing
# else, so that the preset's limit, results file and strict switch hold.
[ "$(cat "$work/ctest.args")" = "--preset debug -j 1
--preset fuzz -j 1" ] || fail "ctest was run as: $(paste -sd '|' "$work/ctest.args")"
# Without JOBS, as CI runs it: the jobs are the processors.
case="JOBS not set"
rm -f "$work/ctest.args"
out=$(cd "$tree" && env -u JOBS PATH="$tree/bin:$PATH" CTEST_ARGS="$work/ctest.args" "$tree/scripts/test.sh" native 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "exit $rc: $(tail -n 3 <<<"$out")"
[ "$(cat "$work/ctest.args")" = "--preset debug -j $(nproc)" ] || fail "ctest was run as: $(paste -sd '|' "$work/ctest.args")"

# The only test of a run: its own verdict line is quoted.
junit=$(suite 1 "$(OUT="fuzzing
verdict: velkaris_fuzz_tool: 1234 runs in 30 s, no crash" testcase fuzz.tool run)")
ctest_case one 0
FAKE_CTEST=$work/ctest/one run "one test, its verdict quoted" fuzz
[ $rc -eq 0 ] || fail "exit $rc: $out"
[ "$line" = "fuzz: 1 of 1 tests passed: velkaris_fuzz_tool: 1234 runs in 30 s, no crash" ] || fail "summary line: '$line'"

# first-run runs beside the other stages from the start; its line comes in
# its place, and its verdict counts as any other stage's.
FAKE_CTEST=$work/ctest/one run "first-run passes beside the others" native first-run
[ $rc -eq 0 ] || fail "exit $rc: $out"
[ "$(sed -n '/^== summary$/,$p' <<<"$out")" = "== summary
native: 1 of 1 tests passed: velkaris_fuzz_tool: 1234 runs in 30 s, no crash
first-run: 1 of 1 tests passed: velkaris_fuzz_tool: 1234 runs in 30 s, no crash
ALL PASSED" ] || fail "summary: $out"

# ---- the rows of the table in docs/testing.md -------------------------------
junit=$(suite 2 "$(testcase Squares.NamesAndIndicesAgree run)
$(TIME=2.1 testcase uci.seeds fail '<failure message=""/>')")
ctest_case failed 8
FAKE_CTEST=$work/ctest/failed expect "a test failed" native \
  "native: 1 of 2 tests passed; FAILED: uci.seeds (failed after 2 s) (see build/logs/native.log)" fuzz

junit=$(suite 4 "$(testcase Squares.NamesAndIndicesAgree run)
$(testcase ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone notrun '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>')
$(testcase uci.harness notrun '<skipped message="Unable to find executable"/>')
$(testcase uci.pipe notrun '<skipped message="Fixture dependency failed"/>')")
ctest_case skipped 8
FAKE_CTEST=$work/ctest/skipped expect "a test skipped, its program missing, a fixture it needs failed" no-sse2 \
  "no-sse2: 1 of 4 tests passed; NOT RUN: ApplyMove.GivesTheExpectedPositionAndLeavesItsInputAlone (SKIP_REGULAR_EXPRESSION_MATCHED), uci.harness (Unable to find executable), uci.pipe (Fixture dependency failed) (see build/logs/no-sse2.log)" fuzz
# The ground of an emulated build failed: the tests that need it are
# counted together.
junit=$(suite 4 "$(OUT="verdict: FAILED: the probe under qemu-s390x says 'big-endian little-endian'" TIME=1 testcase big-endian.ground fail '<failure message=""/>')
$(testcase Perft.Initial notrun '<skipped message="Fixture dependency failed"/>')
$(testcase uci.pipe notrun '<skipped message="Fixture dependency failed"/>')
$(testcase uci.seeds notrun '<skipped message="Fixture dependency failed"/>')")
ctest_case ground 8
FAKE_CTEST=$work/ctest/ground expect "the ground failed" big-endian \
  "big-endian: 0 of 4 tests passed; FAILED: big-endian.ground (failed after 1 s; FAILED: the probe under qemu-s390x says 'big-endian little-endian'); NOT RUN: 3 tests (Fixture dependency failed) (see build/logs/big-endian.log)" fuzz
# A skip alone: CTest's status is 0 (outside the strict presets).
junit=$(suite 1 "$(testcase uci.pipe notrun '<skipped message="SKIP_RETURN_CODE=77"/>')")
ctest_case skip-alone 0
FAKE_CTEST=$work/ctest/skip-alone expect "a skip alone, CTest's status 0" big-endian \
  "big-endian: 0 of 1 tests passed; NOT RUN: uci.pipe (SKIP_RETURN_CODE=77) (see build/logs/big-endian.log)"

# Every test passed by the results, and CTest failed all the same.
junit=$(suite 2 "$(testcase Squares.NamesAndIndicesAgree run)
$(testcase uci.pipe run)")
ctest_case status 8
FAKE_CTEST=$work/ctest/status expect "CTest's status alone" native \
  "native: 2 of 2 tests passed; CTEST FAILED: it exited 8 with every test passed (see build/logs/native.log)" fuzz

# No results: CTest stopped before its tests (a program that could not
# list its tests), or the file is not CTest's.
ctest_case no-junit 8
FAKE_CTEST=$work/ctest/no-junit expect "CTest wrote no results" windows-x64 \
  "windows-x64: NO RESULTS: no results file */build/logs/mingw-x64.junit.xml, CTest exit 8 (see build/logs/windows-x64.log)" fuzz
junit="<testsuite tests=\"2\"><testcase"
ctest_case bad-junit 0
FAKE_CTEST=$work/ctest/bad-junit expect "an unreadable results file" native \
  "native: NO RESULTS: unreadable results file */debug.junit.xml: * (see build/logs/native.log)"
junit=$(suite 0 "")
ctest_case none 8
FAKE_CTEST=$work/ctest/none expect "no test ran" native \
  "native: NO TEST RAN: */debug.junit.xml lists no test (CTest exit 8) (see build/logs/native.log)" fuzz
junit=$(suite 2 "$(testcase Squares.NamesAndIndicesAgree run)")
ctest_case short 0
FAKE_CTEST=$work/ctest/short expect "results that list fewer tests than they count" native \
  "native: NO RESULTS: */debug.junit.xml says 2 tests and lists 1 (see build/logs/native.log)"

# A test's own verdict, quoted: a case skipped inside an end-to-end driver,
# the release check's cause.
inner='verdict: velkaris_e2e.exe: 13 of 14 cases passed; NOT RUN: E2E.LostGameOffersARematch (Skipped)'
junit=$(suite 2 "$(testcase e2e.imports run)
$(OUT="[ RUN      ] E2E.LostGameOffersARematch
$inner" TIME=30 testcase e2e.window fail '<failure message=""/>')")
ctest_case inner-skip 8
FAKE_CTEST=$work/ctest/inner-skip expect "a skip inside a program" windows-x64 \
  "windows-x64: 1 of 2 tests passed; FAILED: e2e.window (failed after 30 s; velkaris_e2e.exe: 13 of 14 cases passed; NOT RUN: E2E.LostGameOffersARematch (Skipped)) (see build/logs/windows-x64.log)" fuzz
junit=$(suite 1 "$(OUT="verdict: FAILED: release.sh (TMPDIR=/tmp/x): CMake Error at cmake/WebAddresses.cmake:40 (message): VELKARIS_URL_RU is a placeholder" TIME=20 testcase release.reproducible fail '<failure message=""/>')")
ctest_case release 8
FAKE_CTEST=$work/ctest/release expect "the release check's cause" release \
  "release: 0 of 1 tests passed; FAILED: release.reproducible (failed after 20 s; FAILED: release.sh (TMPDIR=/tmp/x): CMake Error at cmake/WebAddresses.cmake:40 (message): VELKARIS_URL_RU is a placeholder) (see build/logs/release.log)" native
FAKE_CTEST=$work/ctest/release expect "first-run fails beside the others" first-run \
  "first-run: 0 of 1 tests passed; FAILED: release.reproducible*" native

# A reader that passes what its own line reports as failed: test.sh does not
# end in ALL PASSED.
case="a passed stage whose line reports a failure"
mv "$tree/scripts/verdict.py" "$work/verdict.py"
printf '%s\n' 'import sys' 'print(sys.argv[2] + ": 1 of 2 tests passed; FAILED: uci.seeds (failed after 2 s)")' >"$tree/scripts/verdict.py"
run "$case" native
[ $rc -eq 1 ] || fail "exit $rc, not 1"
[[ $out == *$'\n'"FAILURES (logs in build/logs; test.sh disagrees with itself: 1 of 1 stages passed, 0 of their lines read as passed, status 0)" ]] ||
  fail "ends: ${out##*$'\n'}"
mv "$work/verdict.py" "$tree/scripts/verdict.py"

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

# The stage's own limit: its process group is killed, the child included.
rm -f "$work/hang.started"
FAKE_HANG=1 VELKARIS_STAGE_LIMIT=2 expect "the stage's limit ran out in its tests" native \
  "native: TIME LIMIT: the stage's limit of 2 s ran out in the tests (see build/logs/native.log); still running: Soak.GamesStartedAtLevel0, uci.pipe"
flock -n "$work/hang.lock" true || fail "the stage's child still runs"
# held: whether the stand-in ctest's child still runs (holds its lock).
held() { ! flock -n "$work/hang.lock" true; }
# ended_by SIGNAL [NAMESPACE]: test.sh ended from outside (CI cancelling a
# job) ends its stage with it; NAMESPACE unsets VELKARIS_TEST_NAMESPACE, so
# that test.sh makes its own PID namespace, as it does from a shell.
ended_by() {
  rm -f "$work/hang.started"
  (cd "$tree" && exec env ${2:+-u VELKARIS_TEST_NAMESPACE} FAKE_HANG=1 PATH=$tree/bin:$PATH CTEST_ARGS=$work/ctest.args \
    HANG_LOCK=$work/hang.lock HANG_STARTED=$work/hang.started JOBS=1 "$tree/scripts/test.sh" native) >"$work/signal.out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do [ -s "$work/hang.started" ] && break; sleep 0.1; done
  held || fail "the stand-in ctest did not start its child"
  kill -"$1" $pid
  { wait $pid; } 2>/dev/null
  rc=$?
  for _ in $(seq 50); do held || break; sleep 0.1; done
  held && fail "the stage's child still runs"
}
case="test.sh ended by TERM"
ended_by TERM
[ $rc -eq 130 ] || fail "exit $rc, not 130"
case="test.sh ended by TERM in its PID namespace"
ended_by TERM namespace
[ $rc -eq 130 ] || fail "exit $rc, not 130: $(cat "$work/signal.out")"
if unshare --pid --fork --kill-child --mount-proc true 2>/dev/null ||
  unshare --user --map-current-user --pid --fork --kill-child --mount-proc true 2>/dev/null; then
  case="test.sh ended by KILL in its PID namespace"
  ended_by KILL namespace
fi

# ---- the presets ------------------------------------------------------------
# Each stage of test.sh (its STAGES and PRESET tables) against
# CMakePresets.json, inherited settings resolved; the limit of a test
# against the one docs/testing.md gives.
case="the presets"
eval "$(sed -n '/^STAGES=(/p; /^declare -A PRESET=(/,/)$/p' "$src/scripts/test.sh")"
limit=$(sed -n 's/^Each test has a limit of \([0-9]*\) s .*/\1/p' "$src/docs/testing.md")
[ -n "$limit" ] || fail "docs/testing.md gives no limit of a test ('Each test has a limit of N s')"
stages_json=$(for s in "${STAGES[@]}"; do printf '%s %s\n' "$s" "${PRESET[$s]:-}"; done)
problems=$(python3 - "$src/CMakePresets.json" "$limit" "$stages_json" <<'PY'
import json, sys
presets = json.load(open(sys.argv[1]))
limit = int(sys.argv[2] or 0)
def table(kind):
    return {p["name"]: p for p in presets.get(kind, [])}
def resolved(kind, name):
    """The preset NAME of KIND with what it inherits (nearest first)."""
    t = table(kind)
    out = {}
    def walk(n):
        p = t[n]
        inh = p.get("inherits", [])
        for parent in reversed([inh] if isinstance(inh, str) else inh):
            walk(parent)
        for k, v in p.items():
            if isinstance(v, dict):
                out[k] = {**out.get(k, {}), **v}
            else:
                out[k] = v
    walk(name)
    return out
for line in sys.argv[3].splitlines():
    stage, preset = (line.split() + [""])[:2]
    if not preset:
        print(f"{stage}: no preset in test.sh's PRESET table")
        continue
    for kind in ("configurePresets", "buildPresets", "testPresets"):
        if preset not in table(kind):
            print(f"{stage}: no {kind[:-7]} preset {preset}")
    wf = table("workflowPresets").get(stage)
    steps = [(s["type"], s["name"]) for s in (wf or {}).get("steps", [])]
    if steps != [("configure", preset), ("build", preset), ("test", preset)]:
        print(f"{stage}: its workflow preset's steps are {steps}, not the configure, build and test presets {preset}")
    if preset not in table("testPresets"):
        continue
    t = resolved("testPresets", preset)
    ex, outp, env = t.get("execution", {}), t.get("output", {}), t.get("environment", {})
    if ex.get("timeout") != limit:
        print(f"{stage}: test preset {preset} limits a test to {ex.get('timeout')} s, docs/testing.md to {limit} s")
    if ex.get("noTestsAction") != "error":
        print(f"{stage}: test preset {preset} passes a run of no test")
    if outp.get("outputJUnitFile") != "${sourceDir}/build/logs/${presetName}.junit.xml":
        print(f"{stage}: test preset {preset} writes its results to {outp.get('outputJUnitFile')}, not where test.sh reads them")
    if env.get("VELKARIS_STRICT") != "1":
        print(f"{stage}: test preset {preset} is not strict (VELKARIS_STRICT=1)")
PY
)
[ -z "$problems" ] || fail "$problems"

# ---- check-layers.sh against a small stand-in tree --------------------------
layers=$work/layers
mkdir -p "$layers/scripts" "$layers/cmake" "$layers/tests/kept" "$layers/tests/dropped"
for d in core bot game engine tools bench; do mkdir -p "$layers/$d"; done
cp "$src/scripts/check-layers.sh" "$layers/scripts/"
cp "$src/cmake/Version.cmake" "$layers/cmake/"
echo 'project(Velkaris VERSION 7.8.9 LANGUAGES CXX)' >"$layers/CMakeLists.txt"
echo '#include "core/board.h"' >"$layers/core/board.cpp"
touch "$layers/core/board.h"
printf 'add_subdirectory(kept)\nadd_subdirectory(dropped)\n' >"$layers/tests/CMakeLists.txt"
touch "$layers/tests/kept/CMakeLists.txt" "$layers/tests/dropped/CMakeLists.txt"
# layers CASE WANT_RC [PATTERN]: check-layers.sh in the stand-in tree.
layers() {
  case=$1
  got=$("$layers/scripts/check-layers.sh" 2>&1)
  local grc=$?
  [ $grc -eq "$2" ] || fail "exit $grc, not $2: $got"
  # shellcheck disable=SC2053  # a pattern
  [ -z "${3:-}" ] || [[ $got == $3 ]] || fail "said: $got"
}
layers "check-layers.sh on a clean tree" 0
printf 'add_subdirectory(kept)\n# add_subdirectory(dropped)\n' >"$layers/tests/CMakeLists.txt"
layers "check-layers.sh beside a commented-out add_subdirectory" 1 \
  "*tests/dropped/CMakeLists.txt: no add_subdirectory(dropped) in tests/CMakeLists.txt*"
printf 'add_subdirectory(kept)\nadd_subdirectory(dropped)\n' >"$layers/tests/CMakeLists.txt"
echo 'const char* version = "7.8.9";' >"$layers/engine/uci.cpp"
layers "check-layers.sh beside a version literal" 1 "*engine/uci.cpp:1: the version 7.8.9 written out*"
rm "$layers/engine/uci.cpp"
echo '#include <windows.h>' >"$layers/core/window.cpp"
layers "check-layers.sh beside a platform header in core/" 1 "*core/window.cpp:1: core/ may not include <windows.h>*"

# ---- wine-run.sh --hold TREE, against stand-ins for Wine ---------------------
# The scripts as they are, but Wine's programs the stand-ins, which write
# the prefix they were run in; wineboot makes a prefix as Wine's would.
wine=$work/wine
mkdir -p "$wine/scripts" "$wine/bin" "$wine/tree"
cp "$src/scripts/wine-run.sh" "$src/scripts/no-aslr.sh" "$wine/scripts/"
sed "s|/usr/lib/wine/|$wine/bin/|g" "$src/scripts/wine-tools.sh" >"$wine/scripts/wine-tools.sh"
stub "$wine/bin/wine64" 'echo "wine64 $WINEPREFIX $*" >>"$WINE_CALLS"
[ "$1" = wineboot ] && mkdir -p "$WINEPREFIX/drive_c/windows/syswow64" "$WINEPREFIX/dosdevices" &&
  touch "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll"
exit 0'
stub "$wine/bin/wineserver" 'echo "wineserver $WINEPREFIX $*" >>"$WINE_CALLS"; exit 0'
case="wine-run.sh --hold TREE"
env -u VELKARIS_WINEPREFIX WINE_CALLS=$wine/calls TMPDIR=$wine/tmp "$wine/scripts/wine-run.sh" --hold "$wine/tree" ||
  fail "exit $?"
# (the tree's prefix is a copy of the project's template, which wineboot makes)
ran_in=$(grep -v "^wine64 $wine/build/wine-template wineboot " "$wine/calls" 2>/dev/null |
  grep -v "^wineserver $wine/build/wine-template " | cut -d ' ' -f 2 | sort -u)
[ "$ran_in" = "$wine/tree/wine-prefix" ] || fail "Wine ran in [$(echo $ran_in)], not $wine/tree/wine-prefix"
grep -q "^wineserver $wine/tree/wine-prefix -p$" "$wine/calls" || fail "no server held: $(paste -sd '|' "$wine/calls")"
[ -f "$wine/tree/wine-prefix/.velkaris-ready" ] || fail "the tree's prefix was not made"
[ ! -e "$wine/tmp" ] || fail "something was made in TMPDIR: $(ls "$wine/tmp")"

# ---- the strict switch and the first-run stage's refusal ---------------------
case="needs.sh with a tool missing"
got=$(env -u VELKARIS_STRICT "$src/tests/needs.sh" velkaris-no-such-tool -- true)
[ $? -eq 77 ] || fail "not a skip (77) outside the strict presets: $got"
got=$(VELKARIS_STRICT=1 "$src/tests/needs.sh" velkaris-no-such-tool -- true)
[ $? -eq 1 ] || fail "not a failure under VELKARIS_STRICT=1: $got"
[[ $got == "FAILED: needs velkaris-no-such-tool, "* ]] || fail "said: $got"
# Where no namespace can be made (a plain chroot), the stage fails, says what
# it needs and how to run the rest.
case="first-run where no root can be made"
# (the other tools that it asks for first stand-ins that do nothing)
for tool in setpriv mmdebstrap Xvfb xwininfo import convert compare git chroot; do stub "$work/chroot-bin/$tool" 'exit 0'; done
stub "$work/chroot-bin/unshare" 'echo "unshare: cannot change root filesystem propagation: Invalid argument" >&2; exit 1'
got=$(PATH=$work/chroot-bin:$PATH "$src/tests/first-run/run.sh" 2>&1 | tail -n 1)
others=$(printf '%s ' "${STAGES[@]}" | sed 's/first-run //; s/ $//')
# (as root the namespace's own refusal; as a user, that there is no user namespace)
[[ $got == "verdict: FAILED: CANNOT MAKE THE ROOT: "*" (it needs root or user namespaces, and / a mount point: docs/testing.md); the other stages run with ./scripts/test.sh $others" ]] ||
  fail "said: $got"
[ "$(id -u)" -ne 0 ] || [[ $got == *"(unshare: cannot change root filesystem propagation: Invalid argument)"* ]] ||
  fail "does not quote unshare: $got"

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
gtest "a program whose cases passed and that exited 1" 1 "verdict: velkaris_e2e.exe: 1 of 1 cases passed (exit 1)" 1 <<'XML'
<testsuites tests="1" failures="0" disabled="0" errors="0" name="AllTests">
  <testsuite name="E2E" tests="1" failures="0" disabled="0" skipped="0" errors="0">
    <testcase name="ClosingEndsWithExitCodeZero" status="run" result="completed" classname="E2E"/>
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

# The end-to-end run keeps the driver's failure, and fails a pass whose
# results the reader refuses (tests/e2e/run.sh's last step, alone).
e2e_status() {
  # shellcheck disable=SC2034  # status is read by the line of run.sh
  local status=$1 driver=velkaris_e2e.exe
  python3() { command python3 "$@" >/dev/null; }
  eval "$(grep -A1 '^python3 .*verdict.py" gtest' "$src/tests/e2e/run.sh")"
  echo $status
}
case="tests/e2e/run.sh's status"
cp /dev/null "$work/results.xml"
[ "$(e2e_status 0)" -ne 0 ] || fail "a run whose results the reader refuses passes"
[ "$(e2e_status 3)" -eq 3 ] || fail "the driver's status 3 becomes $(e2e_status 3)"

[ $fails -eq 0 ] || { echo "verdict_test.sh: $fails failures"; exit 1; }
echo "verdict_test.sh: all cases pass"
