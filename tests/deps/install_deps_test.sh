#!/usr/bin/env bash
# install_deps_test.sh: scripts/install-deps.sh against stand-ins for dpkg,
# dpkg-query, apt-cache, apt-get, sudo and id, so that nothing is installed:
# which packages each group asks apt for, that the clang runtime follows the
# clang of the machine, that nothing runs when nothing is missing, that a
# user who is not root goes through sudo or is told why not, that apt may
# never remove a package and a conflict stops the script naming both
# packages, that a plan apt cannot make stops it with apt's error lines,
# and that an installed package whose command is out of reach is named.
# Then without apt and dpkg, against stand-in tools on the path and a
# stand-in root laid out as Debian installs the packages: that all of it
# there lets the script go on, and that what is missing is named with its
# Debian package; and against this machine itself, with apt and dpkg hidden, after the script
# has installed everything here.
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
# FAKE_CONFLICTS: "asked:installed" pairs; apt's plan (-s) for a request
# with the asked package removes the installed one. FAKE_UNKNOWN: a package
# apt does not know, whose plan fails as apt's does (status 100, its error
# on stderr after its progress on stdout).
stub apt-get "$log"'
[ "$1" = -s ] || exit 0
printf "Reading package lists...\nBuilding dependency tree...\nReading state information...\n"
for arg in "$@"; do
  [ "$arg" = "${FAKE_UNKNOWN:-}" ] && { echo "E: Unable to locate package $arg" >&2; exit 100; }
done
for arg in "$@"; do
  [[ $arg == -* ]] || [ "$arg" = install ] || echo "Inst $arg (1.0 Debian:12/stable [amd64])"
  for pair in ${FAKE_CONFLICTS:-}; do
    [ "$arg" = "${pair%%:*}" ] && echo "Remv ${pair#*:} [1.0]"
  done
done
exit 0'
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
  out=$(LOG=$work/log PATH=${RUN_PATH:-$bin} "$BASH" "$script" "$@" 2>&1)
  rc=$?
  calls=$(<"$work/log")
  installs=$(sed -n 's/^apt-get install //p' "$work/log" | tr ' ' '\n' | grep -v '^-' | grep . | sort)
}
export FAKE_UID=0 FAKE_INSTALLED="" FAKE_CLANG_DEPENDS="" FAKE_APT_CLANG=17 FAKE_FOREIGN="" FAKE_CONFLICTS=""

# The commands and files of every package, as Debian 12's packages install
# them: stand-in commands on the path, files under a stand-in root.
tools=(cmake make x86_64-w64-mingw32-g++-posix g++ clang-format shellcheck valgrind clang++
  i686-w64-mingw32-g++-posix Xvfb xwininfo convert zip unzip python3 groff qemu-i386 qemu-s390x mmdebstrap s390x-linux-gnu-ld aarch64-linux-gnu-ld)
for tool in "${tools[@]}"; do stub "$tool" 'exit 0'; done
# clang 14, whose resource directory is llvm-14's (FAKE_CLANG another).
stub clang 'v=${FAKE_CLANG:-14}
[ "$1" = -print-resource-dir ] && echo "/usr/lib/llvm-$v/lib/clang/$v.0.6" && exit 0
echo "Debian clang version $v.0.6"'
root=$work/root
for f in /usr/lib/wine/wine64 /usr/lib/wine/wineserver /usr/lib/wine/wine \
  /usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll \
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/src/googletest/CMakeLists.txt \
  /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake \
  /usr/lib/x86_64-linux-gnu/cmake/benchmark/benchmarkConfig.cmake \
  /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a \
  /usr/lib/gcc/x86_64-linux-gnu/12/32/libstdc++.a /usr/lib32/libc.a \
  /usr/lib/gcc-cross/s390x-linux-gnu/12/libstdc++.a /usr/lib/gcc-cross/aarch64-linux-gnu/12/libstdc++.a \
  /usr/games/stockfish /usr/games/polyglot; do
  mkdir -p "$root${f%/*}" && : >"$root$f"
done
export VELKARIS_DEPS_ROOT=$root

run "fresh machine, every group"
all=$installs
[ $rc -eq 0 ] || fail "exit $rc: $out"
grep -qx "dpkg --add-architecture i386" <<<"$calls" || fail "i386 not added"
[ "$(grep -c '^apt-get update' <<<"$calls")" -eq 1 ] || fail "apt-get update not run once"
grep -qx libclang-rt-17-dev <<<"$installs" || fail "no runtime of the clang apt would install (17): $(flat "$installs")"
[ "$(grep -c '^libclang-rt-' <<<"$installs")" -eq 1 ] || fail "more than one clang runtime: $(flat "$installs")"
grep -qx wine32:i386 <<<"$installs" || fail "no wine32:i386"
grep -q '^apt-get install ' <<<"$calls" || fail "apt-get install not run"
grep '^apt-get install ' <<<"$calls" | grep -qv -- ' --no-remove ' && fail "apt may remove packages: $(flat "$calls")"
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

run "fresh machine, engine" engine
[ $rc -eq 0 ] || fail "exit $rc: $out"
want="cmake g++ groff-base libgtest-dev make polyglot python3 stockfish"
[ "$(flat "$installs")" = "$want " ] || fail "installs $(flat "$installs"), not $want"
grep -q "add-architecture" <<<"$calls" && fail "adds an architecture"
run "fresh machine, engine and play" engine play
[ "$(flat "$installs")" = "$(flat "$(printf '%s\n' $want g++-mingw-w64-x86-64-posix wine64 fonts-dejavu-core | sort)")" ] ||
  fail "installs $(flat "$installs")"

# A package asked for that conflicts with one installed: apt's plan would
# remove it, so nothing is installed, and both are named.
export FAKE_CONFLICTS="g++-multilib:gcc-s390x-linux-gnu g++-multilib:g++-s390x-linux-gnu"
run "conflict with an installed package"
[ $rc -ne 0 ] || fail "exit 0"
grep -q '^apt-get install' <<<"$calls" && fail "installed: $(flat "$calls")"
grep -qF "g++-multilib conflicts with the installed gcc-s390x-linux-gnu, g++-s390x-linux-gnu" <<<"$out" ||
  fail "does not name both: $out"
[ "$(grep -c 'conflicts with' <<<"$out")" -eq 1 ] || fail "names others: $out"
export FAKE_CONFLICTS=""

# A package apt cannot plan: nothing is installed, and apt's error is shown
# alone, without its progress.
export FAKE_UNKNOWN=xvfb
run "apt cannot plan the install"
[ $rc -ne 0 ] || fail "exit 0"
grep -q '^apt-get install' <<<"$calls" && fail "installed: $(flat "$calls")"
grep -qxF "  E: Unable to locate package xvfb" <<<"$out" || fail "does not say what apt said: $out"
grep -q "Reading package lists" <<<"$out" && fail "shows apt's progress: $out"
export FAKE_UNKNOWN=""

export FAKE_INSTALLED=all FAKE_CLANG_DEPENDS="clang-15 (>= 15~)"
run "nothing missing"
[ $rc -eq 0 ] && [ -z "$calls" ] && [ -z "$out" ] || fail "exit $rc, ran: $(flat "${calls:-nothing}"), said: ${out:-nothing}"

# Installed, as dpkg says, but out of reach: a command off the path, a file
# moved away. The package and the proof are named, and nothing is installed.
while read -r gone group said; do
  mv "$gone" "$gone.away"
  run "installed, ${gone##*/} out of reach" "$group"
  mv "$gone.away" "$gone"
  [ $rc -ne 0 ] && [ -z "$calls" ] || fail "exit $rc, ran: $(flat "${calls:-nothing}")"
  grep -qxF "  $said" <<<"$out" || fail "does not say '$said': $out"
  [ "$(grep -c '^  ' <<<"$out")" -eq 1 ] || fail "names more: $out"
done <<EOF
$bin/x86_64-w64-mingw32-g++-posix play g++-mingw-w64-x86-64-posix: x86_64-w64-mingw32-g++-posix
$root/usr/lib/wine/wineserver play wine64: /usr/lib/wine/wineserver or wineserver
$bin/groff engine groff-base: groff
EOF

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

# ---- without apt and dpkg ----------------------------------------------------
# The commands on the path and the files, as Debian 12's packages install them.
noapt=$work/noapt
mkdir -p "$noapt"
for tool in grep sed head tr; do ln -s "$(command -v $tool)" "$noapt/$tool"; done
for tool in "${tools[@]}" clang; do cp "$bin/$tool" "$noapt/$tool"; done
export RUN_PATH=$noapt FAKE_UID=1000

run "no apt, everything there"
[ $rc -eq 0 ] && [ -z "$calls" ] && [ -z "$out" ] || fail "exit $rc, ran: $(flat "${calls:-nothing}"), said: ${out:-nothing}"

# One command, one file of a package with two, and the clang runtime gone.
rm "$noapt/i686-w64-mingw32-g++-posix" "$root/usr/lib/wine/wineserver" \
  "$root/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"
run "no apt, three packages missing"
[ $rc -ne 0 ] || fail "exit 0: $out"
[ -z "$calls" ] || fail "ran: $(flat "$calls")"
for want in "i686-w64-mingw32-g++-posix (Debian: g++-mingw-w64-i686-posix)" \
  "/usr/lib/wine/wineserver or wineserver (Debian: wine64)" \
  "libclang_rt.fuzzer*.a (Debian: libclang-rt-14-dev)"; do
  grep -qF -- "$want" <<<"$out" || fail "does not name '$want': $out"
done
[ "$(grep -c 'Debian:' <<<"$out")" -eq 3 ] || fail "names other packages than the three: $out"
grep -q "wine64 (Debian" <<<"$out" && fail "names the wine64 that is there: $out"
run "no apt, play, the test group's packages missing" play
[ $rc -ne 0 ] && [[ $out == *"(Debian: wine64)"* ]] && [[ $out != *mingw-w64-i686* ]] || fail "exit $rc: $out"
: >"$root/usr/lib/wine/wineserver"
run "no apt, play, its packages there" play
[ $rc -eq 0 ] || fail "exit $rc: $out"

# Only the runtime of the clang found will do: with llvm-14's runtime there,
# clang 14 goes on and clang 15 is missing its own.
cp "$bin/i686-w64-mingw32-g++-posix" "$noapt/"
: >"$root/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"
FAKE_CLANG=14 run "no apt, the runtime of the clang found"
[ $rc -eq 0 ] || fail "exit $rc: $out"
FAKE_CLANG=15 run "no apt, the runtime of another clang"
[ $rc -ne 0 ] || fail "exit 0"
[ "$(grep -c 'Debian:' <<<"$out")" -eq 1 ] &&
  grep -qxF "  /usr/lib/llvm-15/lib/clang/15.0.6/lib/*/libclang_rt.fuzzer*.a (Debian: libclang-rt-15-dev)" <<<"$out" ||
  fail "does not name clang 15's runtime alone: $out"

# This machine, as the script left it, with its apt and dpkg out of sight.
here=$work/here
mkdir -p "$here"
IFS=: read -r -a dirs <<<"$PATH"
for d in "${dirs[@]}" /usr/games; do
  for t in "$d"/*; do
    [ -x "$t" ] && [ ! -e "$here/${t##*/}" ] && ln -s "$t" "$here/${t##*/}"
  done
done
rm -f "$here"/apt-get "$here"/dpkg "$here"/dpkg-query
RUN_PATH=$here VELKARIS_DEPS_ROOT=""
run "no apt, this machine after install-deps.sh"
[ $rc -eq 0 ] || fail "exit $rc: $out"

[ $fails -eq 0 ] && echo "install-deps.sh: all cases pass"
[ $fails -eq 0 ]
