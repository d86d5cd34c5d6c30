#!/usr/bin/env bash
# install_test.sh CMAKE BUILD BINDIR MANDIR: `cmake --install BUILD` into a
# new, empty prefix, and there what a Linux user and a chess program meet:
# velkaris-engine and velkaris-cli in BINDIR, the engine through a UCI
# session and --help, and its manual page in MANDIR/man6, rendered by groff
# without a warning and describing every option that the engine lists.
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: install_test.sh CMAKE BUILD BINDIR MANDIR" >&2; exit 2; }
cmake=$1 build=$2 bindir=$3 mandir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install $build --prefix $prefix"
  exit 1
fi
echo "installed:"
(cd "$prefix" && find . -type f | sort | sed 's/^\./   /')

engine=$prefix/$bindir/velkaris-engine
page=$prefix/$mandir/man6/velkaris-engine.6
for program in "$engine" "$prefix/$bindir/velkaris-cli"; do
  [ -x "$program" ] || fail "no program $program"
done
[ -f "$page" ] || fail "no manual page $page"

# A session as a chess program holds one, the input closed after quit.
if [ -x "$engine" ]; then
  printf 'uci\nisready\nposition startpos moves e2e4\ngo\nquit\n' | timeout 30 "$engine" >"$work/session" 2>"$work/session.err"
  rc=$?
  [ $rc -eq 0 ] || fail "the installed engine ended with status $rc"
  [ -s "$work/session.err" ] && fail "the installed engine wrote on standard error: $(head -c 300 "$work/session.err")"
  head -n 1 "$work/session" | grep -q '^id name Velkaris ' || fail "the session's first line is not 'id name Velkaris ...'"
  grep -qx uciok "$work/session" || fail "no uciok"
  grep -qx readyok "$work/session" || fail "no readyok"
  grep -qE '^bestmove [a-h][1-8][a-h][1-8]$' "$work/session" || fail "no bestmove for Black after e2e4"
  timeout 30 "$engine" --help >"$work/help" 2>&1 </dev/null || fail "--help ended with status $?"
  grep -q UCI "$work/help" || fail "--help says nothing of UCI"
fi
if ! "$prefix/$bindir/velkaris-cli" --version >"$work/version" 2>&1; then
  fail "velkaris-cli --version ended with status $?"
fi

if [ -f "$page" ]; then
  if ! command -v groff >/dev/null; then
    fail "no groff to render the manual page (scripts/install-deps.sh installs groff-base)"
  else
    groff -man -ww -z "$page" 2>"$work/groff.err" || fail "groff ended with status $?"
    [ -s "$work/groff.err" ] && fail "groff's warnings on the manual page:
$(cat "$work/groff.err")"
  fi
  # Each option that `uci` lists has its own entry, a tagged paragraph.
  for option in $(sed -n 's/^option name \([^ ]*\) type .*/\1/p' "$work/session"); do
    grep -q "^\.BR $option " "$page" || fail "the manual page has no entry '.BR $option ...' for the option $option"
  done
  grep -q '^option name ' "$work/session" || fail "the session listed no options"
fi

[ $fails -eq 0 ] || exit 1
echo "the installed engine answered uci, isready, position and go with a move, and --help; its manual page rendered without a warning and covers the options: $(sed -n 's/^option name \([^ ]*\) type .*/\1/p' "$work/session" | paste -sd, -)"
