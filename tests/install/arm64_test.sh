#!/usr/bin/env bash
# arm64_test.sh CMAKE SOURCE WORK: a Linux cross build, as a package for
# another architecture is made: velkaris-engine and velkaris-cli built for
# arm64 from SOURCE in WORK (cmake/linux-arm64.cmake, without the tests),
# then `cmake --install` into a new prefix must give what a native install
# does: both programs, built for arm64 (the ELF header's machine, AArch64),
# their manual pages and the xboard plugin file. Under qemu-aarch64 the
# installed engine answers a UCI session and velkaris-cli its --version.
# Without clang, the arm64 C++ library or binutils, or qemu-aarch64, it
# exits 77, naming what is missing, which CTest counts as a skip.
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: arm64_test.sh CMAKE SOURCE WORK" >&2; exit 2; }
cmake=$1 source=$2 work=$3
sysroot=/usr/aarch64-linux-gnu
for need in "clang:clang" "clang++:clang" "aarch64-linux-gnu-ld:binutils-aarch64-linux-gnu" \
  "qemu-aarch64:qemu-user" "/usr/lib/gcc-cross/aarch64-linux-gnu/*/libstdc++.a:libstdc++-12-dev-arm64-cross"; do
  what=${need%:*}
  if [[ $what == /* ]]; then compgen -G "$what" >/dev/null; else command -v "$what" >/dev/null; fi ||
    { echo "SKIPPED: needs $what (Debian's ${need##*:}; scripts/install-deps.sh test installs it)"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
build=$work/build prefix=$work/prefix
if ! { "$cmake" -S "$source" -B "$build" --toolchain "$source/cmake/linux-arm64.cmake" -DVELKARIS_TESTS=OFF &&
  "$cmake" --build "$build" --target velkaris-engine velkaris-cli &&
  "$cmake" --install "$build" --prefix "$prefix"; } >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log"
  echo "FAIL: the arm64 build and install (see $work/build.log)"
  exit 1
fi
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
echo "installed:"
(cd "$prefix" && find . -type f | sort | sed 's/^\./   /')
for file in bin/velkaris-engine bin/velkaris-cli share/man/man6/velkaris-engine.6 share/man/man6/velkaris-cli.6 \
  share/games/plugins/uci/velkaris-engine.eng; do
  [ -f "$prefix/$file" ] || fail "no $file"
done
# e_machine, at byte 18 of the ELF header: 0xb7 for AArch64.
for program in velkaris-engine velkaris-cli; do
  machine=$(od -An -t x2 -j 18 -N 2 "$prefix/bin/$program" 2>/dev/null | tr -d ' ')
  [ "$machine" = 00b7 ] || fail "$program is not an arm64 program (ELF machine ${machine:-none})"
done
grep -qx "$prefix/bin/velkaris-engine" "$prefix/share/games/plugins/uci/velkaris-engine.eng" ||
  fail "the plugin file does not start $prefix/bin/velkaris-engine: $(tr '\n' '|' <"$prefix/share/games/plugins/uci/velkaris-engine.eng")"
out=$(printf 'uci\nisready\nposition startpos\ngo depth 1\nquit\n' |
  timeout 60 qemu-aarch64 -L "$sysroot" "$prefix/bin/velkaris-engine" 2>&1)
for line in uciok readyok; do grep -qx "$line" <<<"$out" || fail "the arm64 engine did not say $line: $out"; done
grep -q '^bestmove [a-h][1-8][a-h][1-8]' <<<"$out" || fail "the arm64 engine gave no move: $out"
version=$(timeout 60 qemu-aarch64 -L "$sysroot" "$prefix/bin/velkaris-cli" --version 2>&1)
[[ $version == "velkaris-cli "* ]] || fail "the arm64 velkaris-cli --version said: $version"
[ $fails -eq 0 ] || exit 1
echo "arm64: both programs, their manual pages and the plugin file installed; the engine played $(grep -m 1 '^bestmove' <<<"$out")"
