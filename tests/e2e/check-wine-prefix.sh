#!/usr/bin/env bash
# check-wine-prefix.sh TREE ENGINE: a program of build tree TREE (ENGINE,
# velkaris-engine.exe) runs under Wine in TREE's own prefix,
# TREE/wine-prefix, and lives through the end of another tree's Wine server,
# as another clone's test run ends its server at the end of each of its
# Windows stages (scripts/wine-run.sh --release OTHER). With one prefix for
# every tree, that ended this tree's programs in the middle of their tests.
set -uo pipefail
tree=$(realpath "$1") engine=$2
run=$(dirname "$0")/../../scripts/wine-run.sh
unset VELKARIS_WINEPREFIX  # the choice of the tree itself is what is checked
other=$(mktemp -d "${TMPDIR:-/tmp}/velkaris-other-tree.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$other"
}
trap cleanup EXIT
fail() { echo "wine-prefix: $*"; exit 1; }
trap "" PIPE  # a write to an engine that is gone fails, and says so

coproc ENGINE { exec "$run" "$engine" 2>&1; }
pid=$ENGINE_PID to=${ENGINE[1]} from=${ENGINE[0]}  # kept: bash unsets ENGINE when the engine ends
# ready WHEN: the engine answers isready within 60 s (the first start may
# make the prefix).
ready() {
  local line
  echo isready 2>/dev/null 1>&"$to" || fail "the engine is gone $1"
  while IFS= read -r -t 60 line <&"$from"; do
    [ "$line" = readyok ] && return 0
  done
  fail "no readyok from the engine $1"
}
ready "at its start"

# wine-run.sh ends in an exec of Wine: the process keeps its environment.
prefix=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^WINEPREFIX=//p')
[ "$prefix" = "$tree/wine-prefix" ] || fail "the engine runs in the prefix '$prefix', not in $tree/wine-prefix"

# Another tree's stage ends: its prefix's server and programs go.
mkdir "$other/wine-prefix"
"$run" --release "$other" || fail "wine-run.sh --release $other failed"
ready "after another tree's server was ended"

echo quit >&"$to"
wait "$pid"
status=$?
pid=""
[ $status -eq 0 ] || fail "the engine ended with status $status after quit"
echo "wine-prefix: the engine ran in $prefix and outlived the end of another tree's server"
