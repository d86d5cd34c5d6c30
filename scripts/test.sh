#!/usr/bin/env bash
# test.sh: builds everything and runs every test, from a fresh machine.
#   1. the native Debug build: unit, property and soak tests, velkaris-cli
#   2. the native ASan + UBSan build of the same tests
#   3. the Windows x86-64 build: the unit tests as Windows programs under
#      Wine, velkaris.exe and its end-to-end tests on an Xvfb display
#   4. the Windows i686 build of velkaris.exe
#   5. the fuzzer over the FEN reader and the engine commands, time-bounded
# Ends with each stage's test summary; the exit status is 0 only if all pass.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc 2>/dev/null || echo 2)

./scripts/install-deps.sh || { echo "could not install the build dependencies"; exit 1; }

mkdir -p build/logs
status=0
summary=()

# stage NAME PRESET: configure, build and run CTest for one preset.
stage() {
  local name=$1 preset=$2 log=build/logs/$1.log
  echo "== $name"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$JOBS"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    summary+=("$name: BUILD FAILED (see $log)")
    status=1
    return
  fi
  if ctest --preset "$preset" -j "$JOBS" --timeout 600 >>"$log" 2>&1; then :; else status=1; fi
  grep -E "tests passed|The following tests FAILED|^\s+[0-9]+ - " "$log" | tail -n 20 | sed 's/^/   /'
  summary+=("$name: $(grep -E 'tests passed' "$log" | tail -n 1)")
}

# build_only NAME PRESET: configure and build one preset (no tests to run).
build_only() {
  local name=$1 preset=$2 log=build/logs/$1.log
  echo "== $name"
  if { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$JOBS"; } >"$log" 2>&1; then
    summary+=("$name: built")
  else
    tail -n 40 "$log"
    summary+=("$name: BUILD FAILED (see $log)")
    status=1
  fi
}

stage native debug
stage sanitizers asan
stage windows-x64 mingw-x64
build_only windows-x86 mingw-x86
if [ -f build/mingw-x86/ui/velkaris.exe ]; then
  if tests/e2e/check-imports.sh i686-w64-mingw32-objdump build/mingw-x86/ui/velkaris.exe >>build/logs/windows-x86.log 2>&1; then
    summary+=("windows-x86: imports of velkaris.exe (i686) fit Windows 7")
  else
    tail -n 5 build/logs/windows-x86.log
    summary+=("windows-x86: IMPORT CHECK FAILED (see build/logs/windows-x86.log)")
    status=1
  fi
fi
if [ -x tests/fuzz/run.sh ]; then
  echo "== fuzz"
  if tests/fuzz/run.sh >build/logs/fuzz.log 2>&1; then :; else status=1; fi
  tail -n 3 build/logs/fuzz.log | sed 's/^/   /'
  summary+=("$(tail -n 1 build/logs/fuzz.log)")
fi

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
[ $status -eq 0 ] && echo "ALL PASSED" || echo "FAILURES (logs in build/logs)"
exit $status
