#!/usr/bin/env bash
# install_test.sh CMAKE BUILD BINDIR MANDIR DATAROOTDIR: `cmake --install
# BUILD` into a new, empty prefix, and there what a Linux user and a chess
# program meet: velkaris-engine and velkaris-cli in BINDIR, the engine through
# a UCI session and --help; the plugin file of xboard's -autoInstall,
# DATAROOTDIR/games/plugins/uci/velkaris-engine.eng, whose command starts
# that engine; and the manual pages in MANDIR/man6, rendered by groff without
# a warning, both giving every option that the engine lists with its type,
# range and default as listed, and velkaris-cli's every command that its
# --help lists. Without groff, all else checked and passed, it exits 77,
# which CTest counts as a skip (under VELKARIS_STRICT=1, as in
# scripts/test.sh's presets, it fails instead).
set -uo pipefail
[ $# -eq 5 ] || { echo "usage: install_test.sh CMAKE BUILD BINDIR MANDIR DATAROOTDIR" >&2; exit 2; }
cmake=$1 build=$2 bindir=$3 mandir=$4 datarootdir=$5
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
cli=$prefix/$bindir/velkaris-cli
page=$prefix/$mandir/man6/velkaris-engine.6
clipage=$prefix/$mandir/man6/velkaris-cli.6
plugin=$prefix/$datarootdir/games/plugins/uci/velkaris-engine.eng
for program in "$engine" "$cli"; do
  [ -x "$program" ] || fail "no program $program"
done
for file in "$page" "$clipage"; do
  [ -f "$file" ] || fail "no manual page $file"
done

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
if ! "$cli" --version >"$work/version" 2>&1; then
  fail "velkaris-cli --version ended with status $?"
fi

# The plugin file: the magic line, the command that starts the engine, the
# game; and that command, run as xboard runs it (by the shell), is the
# installed engine.
if [ ! -f "$plugin" ]; then
  fail "no xboard plugin file $plugin"
else
  mapfile -t eng <"$plugin"
  [ ${#eng[@]} -eq 3 ] || fail "the plugin file has ${#eng[@]} lines, not 3"
  [ "${eng[0]:-}" = "plugin spec 0.0" ] || fail "the plugin file's first line is '${eng[0]:-}', not 'plugin spec 0.0'"
  [ "${eng[2]:-}" = chess ] || fail "the plugin file's third line is '${eng[2]:-}', not 'chess'"
  [ "${eng[1]:-}" = "$engine" ] || fail "the plugin file's command is '${eng[1]:-}', not the installed engine $engine"
  printf 'uci\nquit\n' | timeout 30 sh -c "${eng[1]:-false}" 2>&1 | grep -qx uciok ||
    fail "the plugin file's command '${eng[1]:-}' gave no uciok"
fi

# Each command that velkaris-cli's --help lists has its own entry in its page.
"$cli" --help >"$work/cli-help" 2>&1 || fail "velkaris-cli --help ended with status $?"
commands=$(sed -n 's/^  velkaris-cli \([^ ]*\).*/\1/p' "$work/cli-help")
[ -n "$commands" ] || fail "velkaris-cli --help lists no command"
if [ -f "$clipage" ]; then
  for command in $commands; do
    # (the page writes a hyphen as \-)
    grep -qF -e ".B ${command//-/\\-}" -e ".BI ${command//-/\\-} " -e ".BR ${command//-/\\-} " "$clipage" ||
      fail "velkaris-cli's manual page has no entry for the command $command"
  done
fi

groff=yes
command -v groff >/dev/null || groff=
for file in "$page" "$clipage"; do
  [ -f "$file" ] && [ -n "$groff" ] || continue
  groff -man -ww -z "$file" 2>"$work/groff.err" || fail "groff ended with status $? on $file"
  [ -s "$work/groff.err" ] && fail "groff's warnings on $file:
$(cat "$work/groff.err")"
done
# Each option that `uci` lists, both pages give with its type, range and
# default as `uci` has them (the engine's one table of options): the
# engine's page as the tag of its entry, velkaris-cli's in its list,
# '.BR Level " (spin, 0 to 2, default 2)"', a hyphen written \-.
summaries=$(sed -n -e 's/^option name \([^ ]*\) type spin default \([^ ]*\) min \([^ ]*\) max \([^ ]*\)$/\1 " (spin, \3 to \4, default \2)"/p' \
  -e 's/^option name \([^ ]*\) type \([a-z]*\) default \([^ ]*\)$/\1 " (\2, default \3)"/p' "$work/session" | sed 's/-/\\-/g')
[ "$(grep -c '^option name ' "$work/session")" -eq "$(grep -c . <<<"$summaries")" ] ||
  fail "not every option line of the session could be read: $(grep '^option name ' "$work/session")"
grep -q '^option name ' "$work/session" || fail "the session listed no options"
while IFS= read -r summary; do
  [ -n "$summary" ] || continue
  for file in "$page" "$clipage"; do
    [ -f "$file" ] || continue
    grep -qxF ".BR $summary" "$file" || fail "$(basename "$file") has no line '.BR $summary', the option as uci lists it"
  done
done <<<"$summaries"

[ $fails -eq 0 ] || exit 1
options=$(sed -n 's/^option name \([^ ]*\) type .*/\1/p' "$work/session" | paste -sd, -)
if [ -z "$groff" ] && [ "${VELKARIS_STRICT:-}" = 1 ]; then
  echo "FAILED: needs groff, which is not installed (scripts/install-deps.sh test installs groff-base), to render the manual pages; the rest passed; VELKARIS_STRICT=1 fails a skip"
  exit 1
fi
if [ -z "$groff" ]; then
  echo "SKIPPED: needs groff, which is not installed (scripts/install-deps.sh test installs groff-base), to render the manual pages; the rest passed"
  exit 77
fi
echo "the installed engine answered uci, isready, position and go with a move, and --help, also started by the xboard plugin file's command; the manual pages rendered without a warning, the engine's covering the options ($options), velkaris-cli's the commands ($(paste -sd, - <<<"$commands"))"
