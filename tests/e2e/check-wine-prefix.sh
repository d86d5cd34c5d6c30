#!/usr/bin/env bash
# check-wine-prefix.sh TREE ENGINE: a program of build tree TREE (ENGINE,
# velkaris-engine.exe) runs under Wine in TREE's own prefix,
# TREE/wine-prefix, and lives through the end of another tree's Wine server,
# as another clone's test run ends its server at the end of each of its
# Windows stages (scripts/wine-run.sh --release OTHER). With one prefix for
# every tree, that ended this tree's programs in the middle of their tests.
# Then what the tree's prefixes share with the template of every prefix
# (scripts/wine-tools.sh): Wine's own files by hard link, no file that Wine
# writes into (the registry, ...), and the template's files as they were
# made; and that no link in the tree or the template leads out of the
# project's folder (drive Z: to /, the user's folders to $HOME, the serial
# ports to /dev) or round into it (drive Z: to the project), for a tree
# inside it: none but drive C: to its drive_c.
set -uo pipefail
tree=$(realpath "$1") engine=$2
run=$(dirname "$0")/../../scripts/wine-run.sh
. "$(dirname "$0")/../../scripts/wine-tools.sh"  # VELKARIS_ROOT, the template and what it shares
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

template=$VELKARIS_WINE_TEMPLATE
# Every one of Wine's files, where the two are on one file system.
wines=$(find "$prefix" -type f -iregex "$VELKARIS_SHARED_FILES" | wc -l)
shared=$(find "$prefix" -type f -links +1 -iregex "$VELKARIS_SHARED_FILES" | wc -l)
if [ "$(stat -c %d "$prefix")" = "$(stat -c %d "$template")" ]; then
  [ "$wines" -gt 0 ] && [ "$shared" -eq "$wines" ] ||
    fail "$prefix shares $shared of its $wines files of Wine with $template by hard link"
fi
own=$(find "$prefix" -type f -links +1 ! -iregex "$VELKARIS_SHARED_FILES")
[ -z "$own" ] || fail "$prefix shares files that Wine writes into with $template: $(head -n 5 <<<"$own" | paste -sd ' ')"
bad=$(cd "$template" && md5sum --quiet -c .velkaris-sums 2>&1) ||
  fail "files of $template changed since it was made (a copy wrote into them): $(head -n 5 <<<"$bad" | paste -sd ' ')"
echo "wine-prefix: $prefix shares $shared of Wine's files with $template, and none that Wine writes into"

# Copies of one template made at the same time, as the end-to-end runs of
# `ctest -j` make theirs, each come out whole: a template with a large file
# of its own, which the copy's tar takes a while to read, and a few of
# Wine's; each second copy starts while the first one may be reading.
t=$other/template
mkdir -p "$t/drive_c/windows/system32" "$t/dosdevices"
head -c 40000000 /dev/zero >"$t/system.reg"
for n in 1 2 3 4 5; do echo "$n" >"$t/drive_c/windows/system32/wine$n.dll"; done
ln -s ../drive_c "$t/dosdevices/c:"
copies=0 whole=0 problem=""
for _ in 1 2 3; do
  for delay in 0.01 0.02 0.03 0.04 0.05; do
    velkaris_copy_prefix "$t" "$other/copy1" / >"$other/copy1.err" 2>&1 &
    first=$!
    sleep "$delay"
    velkaris_copy_prefix "$t" "$other/copy2" / >"$other/copy2.err" 2>&1
    statuses=("$?")
    wait "$first"
    statuses=("$?" "${statuses[0]}")
    for c in 1 2; do
      copies=$((copies + 1))
      copy=$other/copy$c
      if [ "${statuses[$((c - 1))]}" -ne 0 ]; then
        why="failed: $(head -n 1 "$copy.err")"
      elif [ "$(stat -c %s:%h "$copy/system.reg")" != 40000000:1 ]; then
        why="its system.reg is $(stat -c '%s bytes, %h links' "$copy/system.reg")"
      elif [ "$(stat -c %i "$copy/drive_c/windows/system32/wine3.dll")" != "$(stat -c %i "$t/drive_c/windows/system32/wine3.dll")" ]; then
        why="its wine3.dll is not the template's"
      elif [ "$(readlink "$copy/dosdevices/c:"):$(readlink "$copy/dosdevices/z:")" != ../drive_c:/ ]; then
        why="its drives are $(readlink "$copy/dosdevices/c:") and $(readlink "$copy/dosdevices/z:")"
      else
        whole=$((whole + 1))
        continue
      fi
      [ -n "$problem" ] || problem="copy $c of two started $delay s apart: $why"
    done
  done
done
[ "$whole" -eq "$copies" ] || fail "$whole of $copies copies made two at a time are whole; first: $problem"
echo "wine-prefix: $whole of $copies copies of one template made two at a time are whole"

case $tree/ in
"$VELKARIS_ROOT"/*) ;;
*) echo "wine-prefix: $tree is outside the project's folder $VELKARIS_ROOT: its links are not checked"; exit 0 ;;
esac
links=0 out=()
while IFS= read -r -d '' link; do
  links=$((links + 1))
  to=$(realpath -m "$link")
  # Inside, and not to a folder that holds the link: a walk that follows
  # links would go round.
  case $to/ in
  "$VELKARIS_ROOT"/*) case $link/ in "$to"/*) out+=("${link#"$VELKARIS_ROOT"/} -> $(readlink "$link") (round)") ;; esac ;;
  *) out+=("${link#"$VELKARIS_ROOT"/} -> $(readlink "$link")") ;;
  esac
done < <(find "$tree" "$template" -type l -print0)
[ ${#out[@]} -eq 0 ] || fail "${#out[@]} links lead out of $VELKARIS_ROOT or round: $(printf '%s; ' "${out[@]:0:10}")"
echo "wine-prefix: the $links links of $tree and $template lead inside $VELKARIS_ROOT, none round"
