#!/usr/bin/env bash
# run.sh: builds the fuzz target with clang, libFuzzer, ASan and UBSan in
# build/fuzz, in its two builds (the tool's commands, and the UCI engine;
# see fuzz_cli.cpp), and runs each for half of a bounded time over the
# committed seed corpus.
# New corpus entries go to a temporary folder, never into the repository;
# a crash, leak, timeout or sanitizer report leaves its input in
# build/fuzz/artifacts and makes the script fail.
#   VELKARIS_FUZZ_SECONDS  total fuzzing time (default 60)
#   VELKARIS_FUZZ_JOBS     parallel fuzzing processes (default 1; more run
#                          libFuzzer's fork mode, whose totals are reported)
#   VELKARIS_FUZZ_BUILD    build folder (default build/fuzz)
#   JOBS                   the build's parallel jobs (default: the number of
#                          processors), as in scripts/test.sh
# The last line of the output is the one-line summary.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
ROOT=$PWD
BUILD=${VELKARIS_FUZZ_BUILD:-$ROOT/build/fuzz}
SECONDS_TOTAL=${VELKARIS_FUZZ_SECONDS:-60}
BUILD_JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
FUZZ_JOBS=${VELKARIS_FUZZ_JOBS:-1}
FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -g"

summary() { echo "fuzz: $*"; }

if ! { cmake -S "$ROOT/tests/fuzz/standalone" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$FLAGS" \
         -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" &&
       cmake --build "$BUILD" --target velkaris_fuzz_tool velkaris_fuzz_uci -j "$BUILD_JOBS"; } >"$BUILD.log" 2>&1; then
  tail -n 30 "$BUILD.log"
  summary "BUILD FAILED (see $BUILD.log)"
  exit 1
fi

work=$(mktemp -d)
trap 'cat "$work"/*.log >"$BUILD/last-run.log" 2>/dev/null; rm -rf "$work"' EXIT
rm -rf "$BUILD/artifacts"
mkdir -p "$BUILD/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# fuzz PART SECONDS: runs velkaris_fuzz_PART, then sets runs, cov, ft and
# corp from its log, and rc to its verdict (0 only for a clean run).
fuzz() {
  local part=$1 seconds=$2 log=$work/$1.log
  # The first folder receives new entries; the committed corpus is only read.
  mkdir -p "$work/corpus-$part"
  # shellcheck disable=SC2046  # no word at all with one job
  "$BUILD/velkaris_fuzz_$part" "$work/corpus-$part" "$ROOT/tests/fuzz/corpus" \
    -dict="$ROOT/tests/fuzz/fen.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=256 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$part-" \
    $([ "$FUZZ_JOBS" -gt 1 ] && echo "-fork=$FUZZ_JOBS") >"$log" 2>&1
  rc=$?
  local stats failed
  if [ "$FUZZ_JOBS" -gt 1 ]; then
    # Fork mode: the parent prints a line per finished job with the totals so
    # far ("#N: cov: ... ft: ... corp: ... exec/s ... oom/timeout/crash: a/b/c
    # time: ... job: ..."), then "INFO: fuzzed for N seconds, wrapping up
    # soon" and "INFO: exiting: STATUS time: ...". A job that finds a crash,
    # leak, timeout or out-of-memory has its log copied in and ends the run
    # with a nonzero status.
    grep -E "^(INFO: Seed|INFO: -fork|#[0-9]+: |INFO: fuzzed for|INFO: exiting|CRASH|MS: )" "$log" | tail -n 12
    stats=$(grep -E "^#[0-9]+: " "$log" | tail -n 1)
    runs=$(grep -oE "^#[0-9]+" <<<"$stats" | tr -d '#')
    failed=$(grep -oE "oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+" <<<"$stats" | grep -oE "[0-9/]+$" |
      awk -F/ '{ print $1 + $2 + $3 }')
    # A clean run says so; a job's finding fails the run whatever the status.
    [ "${failed:-0}" -eq 0 ] && grep -qE "^INFO: exiting: 0 " "$log" || [ $rc -ne 0 ] || rc=1
  else
    grep -E "^(INFO: Seed|#[0-9]+[[:space:]]+(INITED|DONE)|Done|stat::)" "$log" | tail -n 12
    runs=$(grep -oE "^Done [0-9]+ runs" "$log" | grep -oE "[0-9]+" | tail -n 1)
    [ -n "$runs" ] || runs=$(grep -oE "^stat::number_of_executed_units: [0-9]+" "$log" | grep -oE "[0-9]+$" | tail -n 1)
    stats=$(grep -E "^#[0-9]+[[:space:]]" "$log" | tail -n 1)
  fi
  cov=$(grep -oE "cov: [0-9]+" <<<"$stats" | grep -oE "[0-9]+")
  ft=$(grep -oE "ft: [0-9]+" <<<"$stats" | grep -oE "[0-9]+")
  corp=$(grep -oE "corp: [0-9]+" <<<"$stats" | grep -oE "[0-9]+")
  local report
  report=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|broken:" "$log")
  if [ $rc -ne 0 ] || [ "$report" -ne 0 ] || [ -z "$runs" ]; then
    grep -E -A 25 "ERROR:|runtime error:|broken:" "$log" | head -n 60
    ls "$BUILD/artifacts" 2>/dev/null | tail -n 5
    [ $rc -ne 0 ] || rc=1
  fi
}

# Half the time each; the tool's commands first, the UCI engine after.
tool_seconds=$((SECONDS_TOTAL / 2))
# shellcheck disable=SC2034  # read as ${!seconds}
uci_seconds=$((SECONDS_TOTAL - tool_seconds))
status=0 parts=()
for part in tool uci; do
  seconds=${part}_seconds
  echo "-- $part, ${!seconds} s"
  fuzz "$part" "${!seconds}"
  if [ $rc -ne 0 ]; then
    status=1
    parts+=("$part ${runs:-?} runs in ${!seconds} s, cov: ${cov:-?} ft: ${ft:-?}, FAILED (exit $rc, inputs in $BUILD/artifacts)")
  else
    parts+=("$part ${runs} runs in ${!seconds} s, cov: ${cov} ft: ${ft} corpus: ${corp}")
  fi
done
jobs=""
[ "$FUZZ_JOBS" -gt 1 ] && jobs=" ($FUZZ_JOBS jobs each)"
joined=$(printf '%s; ' "${parts[@]}")
joined=${joined%; }
if [ $status -ne 0 ]; then
  summary "$joined$jobs"
  exit 1
fi
summary "$joined$jobs, no crash"
