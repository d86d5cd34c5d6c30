# shellcheck shell=bash
# ctest-run.sh: sourced by scripts/test.sh and by the stage scripts that
# run CTest themselves (tests/no-sse2/run.sh, tests/big-endian/run.sh), so
# that every CTest run is limited and judged alike: each test TEST_LIMIT
# seconds unless it sets a TIMEOUT of its own, and the verdict
# scripts/verdict.py's (a failed or skipped test, a missing program or no
# test at all fails).
TEST_LIMIT=120
#
# ctest_run PRESET LOG [CTEST ARG...]: CTest for PRESET with JOBS jobs, its
# output in LOG and its JUnit results in LOG.junit.xml; prints CTest's
# summary lines (or the end of LOG when it has none) and leaves the verdict's
# line in LOG.verdict. Returns 0 only if the verdict passes the run.
ctest_run() {
  local preset=$1 log=$2 rc=0
  shift 2
  ctest --preset "$preset" -j "$JOBS" --timeout "$TEST_LIMIT" --no-tests=error --output-junit "$PWD/$log.junit.xml" \
    "$@" >"$log" 2>&1 || rc=$?
  if grep -q "tests passed" "$log"; then
    grep -E "tests passed|The following tests (FAILED|did not run)|^\s+[0-9]+ - " "$log" | tail -n 20
  else
    tail -n 15 "$log"
  fi
  python3 scripts/verdict.py ctest "$log" "$PWD/$log.junit.xml" $rc "$log" >"$log.verdict"
}
