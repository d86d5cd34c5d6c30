#!/usr/bin/env bash
# run.sh FUZZER SECONDS WORK: one of the fuzz stage's tests (fuzz.tool,
# fuzz.uci; tests/fuzz/libfuzzer.cmake): FUZZER, a libFuzzer build of the
# fuzz target, for SECONDS over the committed seed corpus. New corpus
# entries go to WORK/corpus, never into the repository; a crash, leak,
# timeout or sanitizer report leaves its input in WORK/artifacts and fails
# the test, as does a run that reports no executions. Its last line is its
# verdict: the executions, coverage and corpus of the run.
#   VELKARIS_FUZZ_JOBS  parallel fuzzing processes (default 1; more run
#                       libFuzzer's fork mode, whose totals are reported)
# By hand, longer or in parallel:
#   VELKARIS_FUZZ_JOBS=12 tests/fuzz/run.sh build/fuzz/velkaris_fuzz_uci 600 /tmp/fuzz-uci
set -uo pipefail
fuzzer=$1 seconds=$2 work=$3
src=$(cd "$(dirname "$0")" && pwd)
jobs=${VELKARIS_FUZZ_JOBS:-1}
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=$work/fuzz.log
# The first folder receives new entries; the committed corpus is only read.
fork=()
[ "$jobs" -gt 1 ] && fork=("-fork=$jobs")
"$fuzzer" "$work/corpus" "$src/corpus" -dict="$src/fen.dict" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=256 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "${fork[@]}" >"$log" 2>&1
rc=$?
if [ "$jobs" -gt 1 ]; then
  # Fork mode: the parent prints a line per finished job with the totals so
  # far ("#N: cov: ... ft: ... corp: ... exec/s ... oom/timeout/crash: a/b/c
  # time: ... job: ..."). A job's finding fails the run whatever the status.
  grep -E "^(INFO: Seed|INFO: -fork|#[0-9]+: |INFO: fuzzed for|INFO: exiting|CRASH|MS: )" "$log" | tail -n 12
  stats=$(grep -E "^#[0-9]+: " "$log" | tail -n 1)
  runs=$(grep -oE "^#[0-9]+" <<<"$stats" | tr -d '#')
  found=$(grep -oE "oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+" <<<"$stats" | grep -oE "[0-9/]+$" | awk -F/ '{ print $1 + $2 + $3 }')
  [ "${found:-0}" -eq 0 ] || [ $rc -ne 0 ] || rc=1
else
  grep -E "^(INFO: Seed|#[0-9]+[[:space:]]+(INITED|DONE)|Done|stat::)" "$log" | tail -n 12
  runs=$(grep -oE "^stat::number_of_executed_units: [0-9]+" "$log" | grep -oE "[0-9]+$" | tail -n 1)
  stats=$(grep -E "^#[0-9]+[[:space:]]" "$log" | tail -n 1)
fi
cov=$(grep -oE "cov: [0-9]+" <<<"$stats" | grep -oE "[0-9]+")
ft=$(grep -oE "ft: [0-9]+" <<<"$stats" | grep -oE "[0-9]+")
corp=$(grep -oE "corp: [0-9]+" <<<"$stats" | grep -oE "[0-9]+")
name=$(basename "$fuzzer")
if [ $rc -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
  grep -E -A 25 "ERROR:|runtime error:" "$log" | head -n 60
  echo "verdict: $name: FAILED (exit $rc) after ${runs:-?} runs; its inputs in $work/artifacts: $(ls "$work/artifacts" | head -n 3 | paste -sd ' ')"
  exit 1
fi
[ -n "$runs" ] || { tail -n 20 "$log"; echo "verdict: $name: FAILED: no executions reported (see $log)"; exit 1; }
jobs_note=""
[ "$jobs" -gt 1 ] && jobs_note=" ($jobs jobs)"
echo "verdict: $name: $runs runs in $seconds s$jobs_note, cov: $cov ft: $ft corpus: $corp, no crash"
