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
#
# On a system without apt-get or dpkg (another distribution, a container
# that has the tools already) nothing is installed: it looks for what proves
# each package of the groups to be there, goes on when all of it is, and
# else stops with the list of what is missing and the Debian package of each.
# The files are looked for under $VELKARIS_DEPS_ROOT (default /), which is
# how the test's stand-ins try it.
set -euo pipefail

# The packages, each named once, with its group and what proves it there
# without apt: a command on the PATH or, with a slash, a file (a pattern);
# "a|b" when either will do, every one of a row's proofs needed. What play
# needs, test does not repeat. libclang-rt-N-dev's N is known once clang is
# (see above).
DEPS=(
  "play cmake                       cmake"
  "play make                        make"
  "play g++-mingw-w64-x86-64-posix  x86_64-w64-mingw32-g++-posix"
  "play wine64                      /usr/lib/wine/wine64|wine64 /usr/lib/wine/wineserver|wineserver"
  "play fonts-dejavu-core           /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "test g++                         g++"
  "test clang-format                clang-format"
  "test libgtest-dev                /usr/src/googletest/CMakeLists.txt /usr/lib/*/cmake/GTest/GTestConfig.cmake|/usr/lib*/cmake/GTest/GTestConfig.cmake"
  "test libbenchmark-dev            /usr/lib/*/cmake/benchmark/benchmarkConfig.cmake|/usr/lib*/cmake/benchmark/benchmarkConfig.cmake"
  "test valgrind                    valgrind"
  "test clang                       clang clang++"
  "test libclang-rt-N-dev           /usr/lib/llvm-*/lib/clang/*/lib/*/libclang_rt.fuzzer*.a|/usr/lib*/clang/*/lib/*/libclang_rt.fuzzer*.a"
  "test g++-mingw-w64-i686-posix    i686-w64-mingw32-g++-posix"
  "test wine32:i386                 /usr/lib/wine/wine /usr/lib/i386-linux-gnu/wine/i386-windows"
  "test xvfb                        Xvfb"
  "test imagemagick                 convert"
  "test zip                         zip"
  "test unzip                       unzip"
  "test stockfish                   stockfish|/usr/games/stockfish"
  "test polyglot                    polyglot|/usr/games/polyglot"
  "test python3                     python3"
  "test groff-base                  groff"
  "test g++-multilib                /usr/lib/gcc/*/*/32/libstdc++.a /usr/lib32/libc.a"
  "test qemu-user                   qemu-i386"
  "test libstdc++-12-dev-s390x-cross /usr/lib/gcc-cross/s390x-linux-gnu/*/libstdc++.a"
  "test binutils-s390x-linux-gnu    s390x-linux-gnu-ld"
)
RUNTIME=libclang-rt-N-dev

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

# The rows of the groups asked for.
rows=()
for row in "${DEPS[@]}"; do
  if [ "${row%% *}" = play ] || [ $test = yes ]; then rows+=("$row"); fi
done

# present PROOF: whether this proof of a package holds (see DEPS).
present() {
  local alt
  IFS='|' read -r -a alts <<<"$1"
  for alt in "${alts[@]}"; do
    if [[ $alt == */* ]]; then
      compgen -G "${VELKARIS_DEPS_ROOT:-}$alt" >/dev/null && return 0
    else
      command -v "$alt" >/dev/null && return 0
    fi
  done
  return 1
}
if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  missing=()
  for row in "${rows[@]}"; do
    read -r _ pkg rest <<<"$row"
    read -r -a proofs <<<"$rest"  # not as words of the shell: no pattern is expanded
    lacking=()
    for proof in "${proofs[@]}"; do
      present "$proof" || lacking+=("${proof//|/ or }")
    done
    [ ${#lacking[@]} -eq 0 ] && continue
    if [ "$pkg" = $RUNTIME ] && command -v clang >/dev/null; then
      pkg=libclang-rt-$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)-dev
    fi
    missing+=("$(printf '%s; ' "${lacking[@]}" | sed 's/; $//') (Debian: $pkg)")
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "install-deps.sh: no apt-get or dpkg here to install with, and ${#missing[@]} of the packages needed are missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

need=()
for row in "${rows[@]}"; do
  read -r _ pkg _ <<<"$row"
  [ "$pkg" = $RUNTIME ] || have_pkg "$pkg" || need+=("$pkg")
done
runtime_later=no
if [ $test = yes ]; then
  if have_pkg clang; then
    runtime=$(clang_runtime)
    have_pkg "$runtime" || need+=("$runtime")
  else
    runtime_later=yes  # clang is missing: its version is known after apt-get update
  fi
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
