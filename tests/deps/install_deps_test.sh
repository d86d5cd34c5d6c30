#!/usr/bin/env bash
# install_deps_test.sh: scripts/install-deps.sh against stand-ins for dpkg,
# dpkg-query, apt-cache, apt-get, sudo and id, so that nothing is installed:
# which packages each group asks apt for, that the clang runtime follows the
# clang of the machine, that nothing runs when nothing is missing, and that
# a user who is not root goes through sudo or is told why not.
# shellcheck disable=SC2016  # the stand-ins' code is written in single quotes
set -uo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir -p "$bin"
# Only these tools and the stand-ins are on the path: a real sudo must not be.
for tool in grep sed head tr; do ln -s "$(command -v $tool)" "$bin/$tool"; done
stub() { printf '#!%s\n%s\n' "$BASH" "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
log='echo "${0##*/} $*" >>"$LOG"'
# FAKE_INSTALLED: the installed packages, space-separated, or "all".
stub dpkg-query '
pkg=${!#}
[ "$2" = "-f=\${Depends}" ] && { echo "$FAKE_CLANG_DEPENDS"; exit 0; }
[ "$FAKE_INSTALLED" = all ] || [[ " $FAKE_INSTALLED " == *" $pkg "* ]] || exit 1
echo "install ok installed"'
stub dpkg "$log"'
[ "$1" = --print-foreign-architectures ] && echo "${FAKE_FOREIGN:-}"; exit 0'
stub apt-cache "$log"'
printf "clang\n  Depends: clang-%s\n  Breaks: <clang-3.2>\n" "$FAKE_APT_CLANG"'
stub apt-get "$log"
stub id 'echo "$FAKE_UID"'
stub sudo "$log"'
exec "$@"'

fails=0
fail() { echo "FAIL: $case: $*"; fails=$((fails + 1)); }
flat() { tr '\n' ' ' <<<"$1"; }
# run CASE [GROUP...]: runs the script as set up in the FAKE_ variables;
# sets rc, out (its output), calls (the stand-ins' log) and installs (the
# packages given to apt-get install, one a line, sorted).
run() {
  case=$1
  shift
  : >"$work/log"
  out=$(LOG=$work/log PATH=$bin "$BASH" "$script" "$@" 2>&1)
  rc=$?
  calls=$(<"$work/log")
  installs=$(sed -n 's/^apt-get install .*--no-install-recommends //p' "$work/log" | tr ' ' '\n' | grep . | sort)
}
export FAKE_UID=0 FAKE_INSTALLED="" FAKE_CLANG_DEPENDS="" FAKE_APT_CLANG=17 FAKE_FOREIGN=""

run "fresh machine, every group"
all=$installs
[ $rc -eq 0 ] || fail "exit $rc: $out"
grep -qx "dpkg --add-architecture i386" <<<"$calls" || fail "i386 not added"
[ "$(grep -c '^apt-get update' <<<"$calls")" -eq 1 ] || fail "apt-get update not run once"
grep -qx libclang-rt-17-dev <<<"$installs" || fail "no runtime of the clang apt would install (17): $(flat "$installs")"
[ "$(grep -c '^libclang-rt-' <<<"$installs")" -eq 1 ] || fail "more than one clang runtime: $(flat "$installs")"
grep -qx wine32:i386 <<<"$installs" || fail "no wine32:i386"
run "fresh machine, test" test
[ "$installs" = "$all" ] || fail "test installs other packages than no argument"

run "fresh machine, play" play
[ $rc -eq 0 ] || fail "exit $rc: $out"
[ -n "$installs" ] || fail "nothing installed"
extra=$(comm -23 <(echo "$installs") <(echo "$all"))
[ -z "$extra" ] || fail "not in every group: $extra"
[ "$installs" != "$all" ] || fail "play installs every group"
for p in clang libclang-rt-17-dev wine32:i386 libgtest-dev python3; do
  grep -qx "$p" <<<"$installs" && fail "installs $p"
done
grep -q "add-architecture" <<<"$calls" && fail "adds an architecture"

export FAKE_INSTALLED=all FAKE_CLANG_DEPENDS="clang-15 (>= 15~)"
run "nothing missing"
[ $rc -eq 0 ] && [ -z "$calls" ] && [ -z "$out" ] || fail "exit $rc, ran: $(flat "${calls:-nothing}"), said: ${out:-nothing}"

# clang 15 installed, apt's clang is 17: the runtime of 15 is the one missing.
FAKE_INSTALLED="$(grep -vx 'libclang-rt-.*' <<<"$all" | tr '\n' ' ') clang"
run "runtime of the installed clang"
[ "$installs" = libclang-rt-15-dev ] || fail "installs: $(flat "$installs")"

export FAKE_UID=1000 FAKE_INSTALLED="" FAKE_FOREIGN=""
run "not root, with sudo"
[ $rc -eq 0 ] || fail "exit $rc: $out"
for c in "apt-get update" "apt-get install" "dpkg --add-architecture"; do
  [ "$(grep -c "^$c" <<<"$calls")" -eq "$(grep -c "^sudo $c" <<<"$calls")" ] || fail "$c not through sudo: $(flat "$calls")"
done
rm "$bin/sudo"
run "not root, no sudo" play
[ $rc -ne 0 ] || fail "exit 0"
grep -q "^apt-get\|^dpkg --add" <<<"$calls" && fail "ran: $(flat "$calls")"
grep -q "cmake" <<<"$out" || fail "does not say what is missing: $out"

export FAKE_UID=0
run "no such group" tests
[ $rc -eq 2 ] && [ -z "$calls" ] || fail "exit $rc, ran: $(flat "${calls:-nothing}")"

[ $fails -eq 0 ] && echo "install-deps.sh: all cases pass"
[ $fails -eq 0 ]
