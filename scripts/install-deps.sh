#!/usr/bin/env bash
# install-deps.sh [GROUP...]: installs, from Debian's archive, the packages of
# the named groups that this machine lacks. Made for Debian 12 "bookworm".
# Safe to run again; when nothing is missing it only asks dpkg and exits.
#   play   building the Windows x86-64 game and running it under Wine
#          (scripts/play.sh)
#   test   everything else that the builds, the tests and the benchmarks
#          need (scripts/test.sh); asking for it installs play as well
#   all    every group, as does no argument at all
# What needs root (apt-get, dpkg --add-architecture) runs through sudo when
# this is not root.
#
# The i686 build's tests need Wine's 32-bit half (wine32:i386), which comes
# from the i386 architecture: that is added to dpkg first, once. The clang
# runtime (libFuzzer and the sanitizers of tests/fuzz/run.sh) is packaged
# per clang version, libclang-rt-N-dev; N is the one of the clang installed
# here, or of the one apt is about to install (`clang` depends on clang-N).
set -euo pipefail

# The groups. Each package is named once; what play needs, test does not
# repeat.
play_pkgs=(cmake make g++-mingw-w64-x86-64-posix wine64 fonts-dejavu-core)
test_pkgs=(g++ clang-format libgtest-dev libbenchmark-dev valgrind clang
           g++-mingw-w64-i686-posix xvfb imagemagick
           zip unzip stockfish polyglot python3 groff-base
           g++-multilib qemu-user)
# Added to test once the version of clang is known: libclang-rt-N-dev, and
# wine32:i386 (with the i386 architecture).

usage() { echo "usage: install-deps.sh [play|test|all]..."; }
# Every group includes play, so only whether test is asked for is kept.
test=no
[ $# -eq 0 ] && set -- all
for group in "$@"; do
  case $group in
  play) ;;
  test | all) test=yes ;;
  -h | --help) usage; exit 0 ;;
  *) echo "install-deps.sh: no group '$group' (the groups are play and test; all is both)" >&2; usage >&2; exit 2 ;;
  esac
done

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# clang_runtime: the runtime package of the clang installed here or, when
# there is none, of the clang apt would install ("clang" depends on clang-N).
clang_runtime() {
  local dep
  if have_pkg clang; then
    dep=$(dpkg-query -W -f='${Depends}' clang)
  else
    dep=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: //p')
  fi
  dep=$(grep -oE '(^|[ ,])clang-[0-9]+' <<<"$dep" | head -n 1 | tr -d ' ,') || true
  if [ -z "$dep" ]; then
    echo "install-deps.sh: found no version of clang (the package clang depends on no clang-N)" >&2
    exit 1
  fi
  echo "libclang-rt-${dep#clang-}-dev"
}

need=()
wanted=("${play_pkgs[@]}")
[ $test = yes ] && wanted+=("${test_pkgs[@]}")
for p in "${wanted[@]}"; do
  have_pkg "$p" || need+=("$p")
done
runtime_later=no
if [ $test = yes ]; then
  if have_pkg clang; then
    runtime=$(clang_runtime)
    have_pkg "$runtime" || need+=("$runtime")
  else
    runtime_later=yes  # clang is missing: its version is known after apt-get update
  fi
  have_pkg wine32:i386 || need+=(wine32:i386)
fi
[ ${#need[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: missing ${need[*]}; installing needs root, and this is neither root nor has sudo" >&2
    exit 1
  fi
  SUDO=sudo
fi
if [[ " ${need[*]} " == *" wine32:i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for wine32:i386)"
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if [ $runtime_later = yes ]; then
  runtime=$(clang_runtime)
  need+=("$runtime")
fi
echo "Installing: ${need[*]}"
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
