#!/usr/bin/env bash
# test.sh [STAGE...]: builds everything and runs every test, from a fresh
# machine. The stages, in this order:
#   native       the native Debug build: unit, property and soak tests,
#                velkaris-cli, the UCI games, the scripts' tests
#   sanitizers   the native ASan + UBSan build of the same tests
#   windows-x64  the Windows x86-64 build: the unit tests as Windows programs
#                under Wine, velkaris.exe and its end-to-end tests on an Xvfb
#                display, the click storm, the import checks, the engine's games
#   windows-x86  the same tests as the x86-64 build, as 32-bit programs
#   no-sse2      the native tests built for 32-bit Linux as the i686 program
#                is built, run under qemu-i386 on an emulated processor
#                without SSE2 (tests/no-sse2/run.sh)
#   big-endian   the native unit tests and the engine's pipe session built
#                for s390x, a big-endian machine, run under qemu-s390x
#                (tests/big-endian/run.sh)
#   fuzz         the fuzzer over the FEN reader and the engine commands,
#                time-bounded (tests/fuzz/run.sh)
#   release      the release made twice and compared byte for byte, and both
#                unpacked programs through the engine games and the
#                end-to-end tests (tests/release/reproducible.sh, with the
#                driver of the windows-x64 build)
#   first-run    a bare Debian 12 root: this commit cloned into it, the
#                README's play command's first run must show the window,
#                then the rest installed and the native stage passed there
#                (tests/first-run/run.sh)
# Given stage names, it runs only those (in the order above); JOBS sets the
# parallel jobs of the builds and of CTest (default: the processors).
# Ends with each stage's summary line; the exit status is 0 only if every
# stage asked for ran and passed. A failed test fails its stage on its first
# run: nothing is run again. A stage that cannot run fails as well, and its
# summary line says why: a configuration or build that fails, a CTest run
# that runs no test (a test program that could not list its tests) or that
# leaves a test not run (skipped, or its program missing), a test program
# that is one CTest test and skipped a case or ran none, a test or a stage
# whose time limit ran out, a stage script that is missing or not
# executable, or one that ends without its summary. The verdict on a
# CTest run is scripts/verdict.py's, which the stage scripts share.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
ROOT=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

STAGES=(native sanitizers windows-x64 windows-x86 no-sse2 big-endian fuzz release first-run)
[ $# -eq 0 ] && set -- "${STAGES[@]}"
for s in "$@"; do
  case " ${STAGES[*]} " in
  *" $s "*) ;;
  *) echo "test.sh: no stage '$s' (the stages: ${STAGES[*]})" >&2; exit 2 ;;
  esac
done
chosen=" $* "
wanted() { [[ $chosen == *" $1 "* ]]; }

./scripts/install-deps.sh || { echo "could not install the build dependencies"; exit 1; }

mkdir -p build/logs
status=0
summary=()
passed=0
# fails NAME WHY: the stage fails, and its summary line says why.
fails() {
  summary+=("$1: $2")
  status=1
}
# passes LINE: the stage passed; LINE is its summary. The stages that passed
# are counted apart from the status, and the two must agree at the end.
passes() {
  summary+=("$1")
  passed=$((passed + 1))
}

# Time limits. Each test has its own limit, 120 s unless it sets a TIMEOUT
# of its own (the end-to-end runs and the engine's games do), so that a hang
# fails its test in two minutes; and each stage has a wall-clock limit of
# its own, in seconds (a wedged Wine would otherwise hang test after test),
# several times the stage's time on 2 cores, their sum well inside CI's 90
# minutes. VELKARIS_STAGE_LIMIT=SECONDS sets every stage's limit instead.
. scripts/ctest-run.sh  # TEST_LIMIT, the limit of each test
# On 2 cores (a fresh clone, 2027-01-02, the machine otherwise idle) the
# stages took: native 108 s, sanitizers 238 (first-run beside it), windows-x64
# 144, windows-x86 136, no-sse2 82, big-endian 80, fuzz 75, release 114;
# first-run, beside the others, 382, more where its root must download
# every package.
declare -A STAGE_LIMIT=([native]=480 [sanitizers]=600 [windows-x64]=540 [windows-x86]=540 [no-sse2]=300
  [big-endian]=360 [fuzz]=240 [release]=480 [first-run]=1200)
# bounded STEP CMD...: runs CMD within what is left of the stage's limit,
# in a process group of its own that is killed, whole, when the limit runs
# out (then it returns 124 and sets ran_out to STEP). It runs in the
# background so that an interrupt of test.sh still reaches it.
ran_out=""
bounded() {
  local step=$1 left rc=0
  shift
  left=$((stage_end - SECONDS))
  [ $left -gt 0 ] || { ran_out=$step; return 124; }
  timeout -k 20 "$left" "$@" &
  bounded_pid=$!
  wait $bounded_pid || rc=$?
  bounded_pid=""
  if { [ $rc -eq 124 ] || [ $rc -eq 137 ]; } && [ $SECONDS -ge $stage_end ]; then
    ran_out=$step
    return 124
  fi
  return $rc
}
bounded_pid=""
# stop_bounded: an interrupted test.sh ends the step under way with it.
stop_bounded() { [ -z "$bounded_pid" ] || kill -TERM "$bounded_pid" 2>/dev/null; }
trap 'stop_bounded; exit 130' INT TERM
# begin NAME: the stage's clock starts.
begin() {
  echo "== $1"
  stage_end=$((SECONDS + ${VELKARIS_STAGE_LIMIT:-${STAGE_LIMIT[$1]}}))
  ran_out=""
}
# out_of_time NAME LOG: the summary line of a stage whose limit ran out.
out_of_time() {
  fails "$1" "TIME LIMIT: the stage's limit of ${VELKARIS_STAGE_LIMIT:-${STAGE_LIMIT[$1]}} s ran out in $ran_out (see $2)"
}

# first_error LOG: CMake's first error, whole: its first line and the
# indented lines under it.
first_error() {
  awk '/^CMake Error/ { on = 1; print; next }
       on && /^[^ \t]/ { exit }
       on { print }' "$1" | sed 's/^[[:space:]]*//' | grep . | paste -sd ' '
}

# stage NAME PRESET: configure, build and run CTest for one preset. The
# verdict is scripts/verdict.py's reading of CTest's JUnit results: a failed
# test, a skipped one, one whose program is missing or a run with no test
# fails the stage. A failed test's last lines of output are printed
# (scripts/ctest-failures.py), so that the log shows why.
stage() {
  local name=$1 preset=$2 log=build/logs/$1.log junit=$ROOT/build/logs/$1.junit.xml
  begin "$name"
  rm -f "$junit"
  if ! bounded "the configuration" cmake --preset "$preset" >"$log" 2>&1; then
    tail -n 40 "$log"
    if [ -n "$ran_out" ]; then out_of_time "$name" "$log"; else
      fails "$name" "CONFIGURE FAILED: $(first_error "$log") (see $log)"
    fi
    return
  fi
  if ! bounded "the build" cmake --build --preset "$preset" -j "$JOBS" >>"$log" 2>&1; then
    tail -n 40 "$log"
    if [ -n "$ran_out" ]; then out_of_time "$name" "$log"; else fails "$name" "BUILD FAILED (see $log)"; fi
    return
  fi
  # CTest's own output is read apart from the build's, and then appended.
  local rc=0 result ok=0 out=$log.ctest
  bounded "the tests" ctest --preset "$preset" -j "$JOBS" --timeout "$TEST_LIMIT" --no-tests=error \
    --output-on-failure --output-junit "$junit" >"$out" 2>&1 || rc=$?
  cat "$out" >>"$log"
  grep -E "tests passed|The following tests (FAILED|did not run)|^\s+[0-9]+ - " "$out" | tail -n 20 | sed 's/^/   /'
  if [ -n "$ran_out" ]; then
    tail -n 5 "$out" | sed 's/^/   /'
    out_of_time "$name" "$log"
    # The tests that CTest had started and not finished.
    summary[-1]+="; still running: $(awk '/^ *Start +[0-9]+: / { sub(/^ *Start +[0-9]+: /, ""); run[$0] = 1 }
      / Test +#[0-9]+: / { sub(/^.* Test +#[0-9]+: /, ""); sub(/ \.+.*$/, ""); delete run[$0] }
      END { for (t in run) print t }' "$out" | sort | paste -sd, - | sed 's/,/, /g')"
  elif result=$(python3 scripts/verdict.py ctest "$out" "$junit" "$rc" "$log"); then
    passes "$name: $result"
    ok=1
  else
    # No summary of CTest's: it stopped before its first test (a test
    # program that could not list its tests stops the whole run).
    grep -q 'tests passed' "$out" || tail -n 20 "$out" | sed 's/^/   /'
    fails "$name" "${result:-its results could not be read (scripts/verdict.py)}"
  fi
  rm -f "$out"
  [ $ok -eq 1 ] || [ ! -f "$junit" ] || python3 scripts/ctest-failures.py "$junit" | head -n 80 | sed 's/^/   /'
}

# script_stage NAME SCRIPT [ARG...]: a stage that is one script, whose last
# line of output is its summary and whose status is its verdict.
script_stage() {
  local name=$1 script=$2 log=build/logs/$1.log rc=0 last
  shift 2
  begin "$name"
  if [ ! -x "$script" ]; then
    fails "$name" "CANNOT RUN: $script is $([ -e "$script" ] && echo "not executable" || echo "missing")"
    return
  fi
  JOBS=$JOBS bounded "$script" "$script" "$@" >"$log" 2>&1 || rc=$?
  head -n -1 "$log" | tail -n 20 | sed 's/^/   /'
  last=$(tail -n 1 "$log")
  if [ -n "$ran_out" ]; then
    out_of_time "$name" "$log"
    summary[-1]+="; its last line: '${last}'"
  elif [ $rc -ne 0 ] && [[ $last == "$name"* ]]; then
    summary+=("$last (exit $rc; see $log)")
    status=1
  elif [ $rc -ne 0 ]; then
    fails "$name" "FAILED (exit $rc): ${last:-no output} (see $log)"
  elif [[ $last != "$name"* ]]; then
    fails "$name" "ENDED WITHOUT ITS SUMMARY: its last line is '${last}' (see $log)"
  else
    passes "$last"
  fi
}

# first-run starts first and runs beside the other stages: most of its time
# is the archive, dpkg and Wine's first start in its own root, not the
# processors, and alone after the others it would add minutes to the
# command. Its lines and its verdict are read at the end, in its place.
first_run_pid=""
if wanted first-run; then
  rm -f build/logs/first-run.verdict
  (
    trap 'stop_bounded; exit 130' INT TERM
    summary=() status=0 passed=0
    script_stage first-run tests/first-run/run.sh
    printf '%s %s\n%s\n' "$passed" "$status" "${summary[0]}" >build/logs/first-run.verdict
  ) >build/logs/first-run.out 2>&1 &
  first_run_pid=$!
  trap 'stop_bounded; kill -TERM "$first_run_pid" 2>/dev/null; wait "$first_run_pid"; exit 130' INT TERM
fi
wanted native && stage native debug
wanted sanitizers && stage sanitizers asan
# The Windows stages run their programs in their build tree's own Wine
# prefix, under a server held for the whole stage (test discovery in the
# build included), so that none of them meets a server on its way out; it
# stops with the stage (or with test.sh, when that is cut short).
wine_stage() {
  wanted "$1" || return 0
  local tree=build/$2
  # shellcheck disable=SC2064  # the stage's own tree, fixed when the trap is set
  trap "./scripts/wine-run.sh --release $tree" EXIT
  ./scripts/wine-run.sh --hold "$tree" || echo "could not start a Wine server; the stage runs without one held"
  stage "$@"
  ./scripts/wine-run.sh --release "$tree"
}
wine_stage windows-x64 mingw-x64
# The Windows i686 build: every test of the x86-64 build, as 32-bit programs
# under the same Wine (its 32-bit half; the import check is e2e.imports).
wine_stage windows-x86 mingw-x86

# no-sse2: the native tests built with the i686 program's code generation
# for 32-bit Linux, run under qemu-i386 -cpu pentium2 (no SSE, no SSE2: each
# one is SIGILL), after probes that prove the model refuses them; then the
# run-time choice's test under -cpu pentium3 (SSE, no SSE2).
wanted no-sse2 && script_stage no-sse2 tests/no-sse2/run.sh
wanted big-endian && script_stage big-endian tests/big-endian/run.sh
wanted fuzz && script_stage fuzz tests/fuzz/run.sh
# release: scripts/release.sh made twice, in two folders a few seconds
# apart, must give byte-identical zips; then both unpacked engines play
# refereed games and both unpacked games pass the end-to-end tests under
# Wine, with the driver of the windows-x64 build (without it the stage fails).
wanted release && script_stage release tests/release/reproducible.sh build/mingw-x64
if [ -n "$first_run_pid" ]; then
  wait "$first_run_pid"
  cat build/logs/first-run.out
  { read -r fr_passed fr_status && IFS= read -r fr_line; } <build/logs/first-run.verdict 2>/dev/null ||
    { fr_passed=0 fr_status=1 fr_line="first-run: ENDED WITHOUT ITS SUMMARY: its runner left no verdict (see build/logs/first-run.out)"; }
  if [ "$fr_passed" = 1 ] && [ "$fr_status" = 0 ]; then
    passes "$fr_line"
  else
    summary+=("$fr_line")
    status=1
  fi
fi

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
# All passed only if no stage failed and every stage counted as passed.
if [ $status -eq 0 ] && [ $passed -eq ${#summary[@]} ]; then
  echo "ALL PASSED"
  exit 0
elif [ $status -ne 0 ] && [ $passed -lt ${#summary[@]} ]; then
  echo "FAILURES (logs in build/logs)"
else
  echo "FAILURES (logs in build/logs; test.sh disagrees with itself: $passed of ${#summary[@]} stages passed, status $status)"
fi
exit 1
