#!/usr/bin/env bash
# test.sh: builds everything and runs every test, from a fresh machine.
#   1. the native Debug build: unit, property and soak tests, velkaris-cli
#   2. the native ASan + UBSan build of the same tests
#   3. the Windows x86-64 build: the unit tests as Windows programs under
#      Wine, velkaris.exe and its end-to-end tests on an Xvfb display
#   4. the Windows i686 build: the same tests as the x86-64 one (unit tests,
#      end-to-end tests, click storm, import check), as 32-bit programs
#   5. no-sse2: the native tests built for 32-bit Linux as the i686 program
#      is built, run under qemu-i386 on an emulated processor without SSE2
#   6. the fuzzer over the FEN reader and the engine commands, time-bounded
#   7. the release: made twice and compared byte for byte, and both unpacked
#      programs through the end-to-end tests
# Ends with each stage's test summary; the exit status is 0 only if all pass.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc 2>/dev/null || echo 2)

./scripts/install-deps.sh || { echo "could not install the build dependencies"; exit 1; }

mkdir -p build/logs
status=0
summary=()

# stage NAME PRESET [again]: configure, build and run CTest for one preset.
# A failed test's last lines of output are printed (scripts/ctest-failures.py),
# so that the log shows why. With "again" (the Wine stages), tests that failed
# with no check failed and within their time, programs that stopped on their
# own or that Wine did not start, are run once more, and the stage passes if
# they pass then; the summary names them. A test whose check failed, or
# that ran out of time, is never run again.
stage() {
  local name=$1 preset=$2 again=${3:-} log=build/logs/$1.log junit=$ROOT/build/logs/$1.junit.xml
  echo "== $name"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$JOBS"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    summary+=("$name: BUILD FAILED (see $log)")
    status=1
    return
  fi
  local failed=0 rerun=""
  ctest --preset "$preset" -j "$JOBS" --timeout 600 --output-on-failure --output-junit "$junit" >>"$log" 2>&1 || failed=1
  grep -E "tests passed|The following tests FAILED|^\s+[0-9]+ - " "$log" | tail -n 20 | sed 's/^/   /'
  local result
  result=$(grep -E 'tests passed' "$log" | tail -n 1)
  if [ $failed -eq 1 ]; then
    python3 scripts/ctest-failures.py "$junit" | head -n 80 | sed 's/^/   /'
    if [ "$again" = again ] && ! grep -qE '^\s+[0-9]+ - .*\(Timeout\)$' "$log" &&
      python3 scripts/ctest-failures.py "$junit" --no-failed-check; then
      rerun=$(grep -E '^\s+[0-9]+ - ' "$log" | sed -E 's/^\s+[0-9]+ - (.*) \(.*$/\1/' | paste -sd, -)
      echo "   run again, as no check of theirs failed: $rerun"
      if ctest --preset "$preset" -j "$JOBS" --timeout 600 --rerun-failed --output-on-failure >"$log.again" 2>&1; then
        failed=0
        result+="; $rerun stopped with no check failed and passed when run again"
      else
        result+="; $rerun failed again ($log.again)"
        tail -n 30 "$log.again" | sed 's/^/   /'
      fi
    fi
  fi
  [ $failed -eq 0 ] || status=1
  summary+=("$name: $result")
}

stage native debug
stage sanitizers asan
# The Windows stages run their programs in one Wine prefix, under a server
# held for the whole stage (test discovery in the build included), so that
# none of them meets a server on its way out; it stops with the stage.
trap './scripts/wine-run.sh --release' EXIT
wine_stage() {
  ./scripts/wine-run.sh --hold || echo "could not start a Wine server; the stage runs without one held"
  stage "$@" again
  ./scripts/wine-run.sh --release
}
wine_stage windows-x64 mingw-x64

# The Windows i686 build: every test of the x86-64 build, as 32-bit programs
# under the same Wine (its 32-bit half; the import check is e2e.imports).
wine_stage windows-x86 mingw-x86

# ---- no-sse2: the 32-bit tests on a processor without SSE2 -------------------
# tests/no-sse2/run.sh: the native tests built with the i686 program's code
# generation for 32-bit Linux, run under qemu-i386 -cpu pentium2 (no SSE, no
# SSE2: each one is SIGILL), after probes that prove the model refuses them;
# then the run-time choice's test under -cpu pentium3 (SSE, no SSE2).
echo "== no-sse2"
if JOBS=$JOBS tests/no-sse2/run.sh >build/logs/no-sse2.log 2>&1; then :; else status=1; fi
summary+=("$(tail -n 1 build/logs/no-sse2.log)")
head -n -1 build/logs/no-sse2.log | tail -n 20 | sed 's/^/   /'
# ---- end of no-sse2 ------------------------------------------------------------

if [ -x tests/fuzz/run.sh ]; then
  echo "== fuzz"
  if tests/fuzz/run.sh >build/logs/fuzz.log 2>&1; then :; else status=1; fi
  tail -n 3 build/logs/fuzz.log | sed 's/^/   /'
  summary+=("$(tail -n 1 build/logs/fuzz.log)")
fi

# ---- release: scripts/release.sh made twice and compared ---------------------
# Both zips built twice (two folders, a few seconds apart) must be
# byte-identical; then both unpacked programs run the end-to-end tests
# under Wine with the driver of the windows-x64 stage.
echo "== release"
e2e_build=build/mingw-x64
[ -f $e2e_build/tests/e2e/velkaris_e2e.exe ] || e2e_build=""
if JOBS=$JOBS tests/release/reproducible.sh $e2e_build >build/logs/release.log 2>&1; then :; else status=1; fi
summary+=("$(tail -n 1 build/logs/release.log)")
head -n -1 build/logs/release.log | tail -n 20 | sed 's/^/   /'
# ---- end of release ------------------------------------------------------------

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
[ $status -eq 0 ] && echo "ALL PASSED" || echo "FAILURES (logs in build/logs)"
exit $status
