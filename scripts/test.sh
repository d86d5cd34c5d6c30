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
#                without SSE2, after the probes (tests/no-sse2/)
#   big-endian   the native unit tests and the engine's pipe session built
#                for s390x, a big-endian machine, run under qemu-s390x
#                after the probe (tests/big-endian/)
#   fuzz         the fuzzer over the FEN reader and the engine commands,
#                time-bounded (tests/fuzz/libfuzzer.cmake, tests/fuzz/run.sh)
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
# Every stage is a CMake preset whose tests CTest runs (CMakePresets.json:
# a workflow preset of the stage's name, whose configure, build and test
# presets test.sh runs step by step). What a stage checks before or around
# its tests is a test too: the no-sse2 and big-endian stages' probes and
# code-generation check are fixtures that the other tests require, the
# fuzz runs, the release check and the first-run root are the tests of
# their presets. The test presets are strict (VELKARIS_STRICT=1: a test
# that would skip fails at its source), limit each test (120 s unless it
# sets its own TIMEOUT) and write a JUnit file, build/logs/PRESET.junit.xml;
# `cmake --workflow --preset STAGE` by hand runs and judges a stage as here.
# Ends with each stage's summary line, scripts/verdict.py's reading of that
# JUnit file and CTest's exit status, the one reader for every stage; the
# exit status is 0 only if every stage asked for ran and passed. A failed
# test fails its stage on its first run: nothing is run again. A stage that
# cannot run fails as well, and its summary line says why: a configuration
# or build that fails, a CTest run that writes no results or lists no test,
# a test that did not run (skipped, its program missing, a fixture it needs
# failed), a test program that is one CTest test and skipped a case or ran
# none, or a stage whose time limit ran out.
# Where the machine allows it (root, or user namespaces), the whole command
# runs in a PID namespace of its own, which ends with it, every process of
# its stages included, even when test.sh is ended by KILL.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
ROOT=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# The namespace: test.sh again as its first process. unshare ends with this
# process, even one ended by KILL (setpriv --pdeathsig), and the namespace's
# every process with unshare (--kill-child). unshare passes on no signal, so
# a TERM, INT or HUP here goes on to test.sh inside, which ends its stages.
if [ -z "${VELKARIS_TEST_NAMESPACE:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    ns=(unshare --pid --fork --kill-child --mount-proc)
  else
    ns=(unshare --user --map-current-user --pid --fork --kill-child --mount-proc)
  fi
  if "${ns[@]}" true 2>/dev/null; then
    VELKARIS_TEST_NAMESPACE=pid setpriv --pdeathsig KILL "${ns[@]}" "$BASH" "$0" "$@" &
    inner=$!
    pass_on() {
      local child
      child=$(cat "/proc/$inner/task/$inner/children" 2>/dev/null)
      [ -n "$child" ] && kill -"$1" ${child% } 2>/dev/null
    }
    trap 'pass_on TERM' TERM
    trap 'pass_on INT' INT
    trap 'pass_on HUP' HUP
    # (wait returns early when a signal comes; the namespace is waited out)
    while kill -0 $inner 2>/dev/null; do wait $inner; done
    wait $inner
    exit $?
  fi
  echo "test.sh: no PID namespace here (${ns[*]} fails): a test.sh ended by KILL leaves its stages' processes running" >&2
  export VELKARIS_TEST_NAMESPACE=none
fi
# In the namespace, the X displays' sockets (the end-to-end runs' Xvfb, the
# first-run stage's) are made in a /tmp/.X11-unix of its own, which goes
# with it: not even a KILL leaves a dead socket. The servers' lock files in
# /tmp, which keep two servers off one number, stay shared.
if [ "${VELKARIS_TEST_NAMESPACE:-}" = pid ] && [ -z "${VELKARIS_TEST_X11:-}" ]; then
  mkdir -p /tmp/.X11-unix
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix 2>/dev/null && export VELKARIS_TEST_X11=private
fi

STAGES=(native sanitizers windows-x64 windows-x86 no-sse2 big-endian fuzz release first-run)
# Each stage's presets (its workflow's configure, build and test presets).
declare -A PRESET=([native]=debug [sanitizers]=asan [windows-x64]=mingw-x64 [windows-x86]=mingw-x86
  [no-sse2]=linux-i686 [big-endian]=linux-s390x [fuzz]=fuzz [release]=release-check [first-run]=first-run)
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

# Time limits. Each test has its own limit, the test presets' (120 s unless
# it sets a TIMEOUT of its own), so that a hang fails its test in two
# minutes; and each stage has a wall-clock limit of its own, in seconds (a
# wedged Wine would otherwise hang test after test), several times the
# stage's time on 2 cores (docs/testing.md), their sum well inside CI's 90
# minutes. VELKARIS_STAGE_LIMIT=SECONDS sets every stage's limit instead.
declare -A STAGE_LIMIT=([native]=480 [sanitizers]=600 [windows-x64]=540 [windows-x86]=540 [no-sse2]=300
  [big-endian]=360 [fuzz]=240 [release]=480 [first-run]=1320)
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
trap 'stop_bounded; exit 130' INT TERM HUP
# out_of_time NAME LOG: the summary line of a stage whose limit ran out.
out_of_time() {
  fails "$1" "TIME LIMIT: the stage's limit of ${VELKARIS_STAGE_LIMIT:-${STAGE_LIMIT[$1]}} s ran out in $ran_out (see $2)"
}

# first_error LOG: CMake's first error, whole: its first line and the
# indented lines under it (for the reader: the step's status decides).
first_error() {
  awk '/^CMake Error/ { on = 1; print; next }
       on && /^[^ \t]/ { exit }
       on { print }' "$1" | sed 's/^[[:space:]]*//' | grep . | paste -sd ' '
}

# stage NAME: the stage's presets, step by step: configure, build, and
# CTest, whose JUnit file scripts/verdict.py reads with CTest's exit status
# for the verdict and the summary line. Under a failed run come the last
# lines of each test that failed or did not run (scripts/ctest-failures.py).
stage() {
  local name=$1 preset=${PRESET[$1]} log=build/logs/$1.log
  local junit=$ROOT/build/logs/${PRESET[$1]}.junit.xml
  echo "== $name"
  stage_end=$((SECONDS + ${VELKARIS_STAGE_LIMIT:-${STAGE_LIMIT[$name]}}))
  ran_out=""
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
  # Everything else, the limit of each test and the results file included,
  # is the test preset's.
  local rc=0 result out=$log.ctest
  bounded "the tests" ctest --preset "$preset" -j "$JOBS" >"$out" 2>&1 || rc=$?
  cat "$out" >>"$log"
  tail -n 8 "$out" | sed 's/^/   /'
  if [ -n "$ran_out" ]; then
    out_of_time "$name" "$log"
    # For the reader: the tests that CTest had started and not finished.
    summary[-1]+="; still running: $(awk '/^ *Start +[0-9]+: / { sub(/^ *Start +[0-9]+: /, ""); run[$0] = 1 }
      / Test +#[0-9]+: / { sub(/^.* Test +#[0-9]+: /, ""); sub(/ \.+.*$/, ""); delete run[$0] }
      END { for (t in run) print t }' "$out" | sort | paste -sd, - | sed 's/,/, /g')"
  elif result=$(python3 scripts/verdict.py junit "$name" "$junit" "$rc" "$log"); then
    passes "$result"
  else
    fails "$name" "${result#"$name: "}"
    [ -f "$junit" ] && python3 scripts/ctest-failures.py "$junit" | head -n 80 | sed 's/^/   /'
  fi
  rm -f "$out"
}

# first-run starts first and runs beside the other stages: most of its time
# is the archive, dpkg and Wine's first start in its own root, not the
# processors, and alone after the others it would add minutes to the
# command. Its lines and its verdict are read at the end, in its place.
first_run_pid=""
if wanted first-run; then
  rm -f build/logs/first-run.verdict
  (
    trap 'stop_bounded; exit 130' INT TERM HUP
    summary=() status=0 passed=0
    stage first-run
    printf '%s %s\n%s\n' "$passed" "$status" "${summary[0]}" >build/logs/first-run.verdict
  ) >build/logs/first-run.out 2>&1 &
  first_run_pid=$!
  trap 'stop_bounded; kill -TERM "$first_run_pid" 2>/dev/null; wait "$first_run_pid"; exit 130' INT TERM HUP
fi
wanted native && stage native
wanted sanitizers && stage sanitizers
# The Windows stages run their programs in their build tree's own Wine
# prefix, under a server held for the whole stage (test discovery in the
# build included), so that none of them meets a server on its way out; it
# stops with the stage (or with test.sh, when that is cut short).
wine_stage() {
  wanted "$1" || return 0
  local tree=build/${PRESET[$1]}
  # shellcheck disable=SC2064  # the tree of this stage, fixed now
  trap "./scripts/wine-run.sh --release $tree" EXIT
  ./scripts/wine-run.sh --hold "$tree" || echo "could not start a Wine server; the stage runs without one held"
  stage "$1"
  ./scripts/wine-run.sh --release "$tree"
}
wine_stage windows-x64
# The Windows i686 build: every test of the x86-64 build, as 32-bit programs
# under the same Wine (its 32-bit half; the import check is e2e.imports).
wine_stage windows-x86
# no-sse2: the native tests built with the i686 program's code generation
# for 32-bit Linux, run under qemu-i386 -cpu pentium2 after the probes and
# the code generation check (tests/no-sse2/); big-endian: the same for s390x
# under qemu-s390x, after its probe (tests/big-endian/).
wanted no-sse2 && stage no-sse2
wanted big-endian && stage big-endian
wanted fuzz && stage fuzz
# release: scripts/release.sh made twice must give byte-identical zips; then
# both unpacked programs under Wine, with the end-to-end driver of the
# windows-x64 build (without it the test fails).
wanted release && stage release
if [ -n "$first_run_pid" ]; then
  wait "$first_run_pid"
  cat build/logs/first-run.out
  { read -r fr_passed fr_status && IFS= read -r fr_line; } <build/logs/first-run.verdict 2>/dev/null ||
    { fr_passed=0 fr_status=1 fr_line="first-run: NO RESULTS: its runner left no verdict (see build/logs/first-run.out)"; }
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
# All passed only if no stage failed, every stage counted as passed, and
# every summary line is the reader's line of a run whose every test passed
# ("STAGE: N of N tests passed"): a line that reports a failed or skipped
# test never ends in ALL PASSED, whatever the steps above made of it.
clean=0
for line in "${summary[@]}"; do
  [[ $line =~ ^[a-z0-9-]+:\ ([0-9]+)\ of\ ([0-9]+)\ tests\ passed(:\ |$) ]] &&
    [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] && [[ $line != *"; "[A-Z][A-Z]* ]] && clean=$((clean + 1))
done
if [ $status -eq 0 ] && [ $passed -eq ${#summary[@]} ] && [ $clean -eq ${#summary[@]} ]; then
  echo "ALL PASSED"
  exit 0
elif [ $status -ne 0 ] && [ $passed -lt ${#summary[@]} ] && [ $clean -lt ${#summary[@]} ]; then
  echo "FAILURES (logs in build/logs)"
else
  echo "FAILURES (logs in build/logs; test.sh disagrees with itself: $passed of ${#summary[@]} stages passed, $clean of their lines read as passed, status $status)"
fi
exit 1
