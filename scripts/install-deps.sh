#!/usr/bin/env bash
# install-deps.sh [GROUP...]: installs, from Debian's archive, the packages of
# the named groups that this machine lacks. Made for Debian 12 "bookworm".
# Safe to run again; when nothing is missing it only asks dpkg and exits.
#   play   building the Windows x86-64 game and running it under Wine
#          (scripts/play.sh)
#   engine building and testing the native engine and velkaris-cli (CMake,
#          make, g++, GoogleTest, and for the tests Python, groff, Stockfish
#          and PolyGlot): no Wine, MinGW or i386 architecture
#   test   everything else that the builds, the tests and the benchmarks
#          need (scripts/test.sh); asking for it installs play and engine
#          as well
#   all    every group, as does no argument at all
# What needs root (apt-get, dpkg --add-architecture) runs through sudo when
# this is not root. Nothing installed is ever removed: apt runs with
# --no-remove, and when a package asked for conflicts with one installed
# (apt would remove that one), the script stops before installing anything
# and names both.
#
# A package that dpkg has installed must also show its proof (below): where
# that is a command, it must be on the PATH. So a Wine or a cross compiler
# that is installed but out of reach stops the script with what is missing,
# rather than a stage failing later.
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
# The clang runtime must be the one of the clang found (its resource
# directory, `clang -print-resource-dir`).
# The files are looked for under $VELKARIS_DEPS_ROOT (default /), which is
# how the test's stand-ins try it.
set -euo pipefail

# The packages, each named once, with its groups and what proves it there:
# a command on the PATH or, with a slash, a file (a pattern); "a|b" when
# either will do, every one of a row's proofs needed. The test group is
# every row; play and engine are the rows that name them. libclang-rt-N-dev's
# N is known once clang is (see above).
DEPS=(
  "play,engine cmake                cmake"
  "play,engine make                 make"
  "play g++-mingw-w64-x86-64-posix  x86_64-w64-mingw32-g++-posix"
  "play wine64                      /usr/lib/wine/wine64|wine64 /usr/lib/wine/wineserver|wineserver"
  "play fonts-dejavu-core           /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "engine g++                       g++"
  "engine libgtest-dev              /usr/src/googletest/CMakeLists.txt /usr/lib/*/cmake/GTest/GTestConfig.cmake|/usr/lib*/cmake/GTest/GTestConfig.cmake"
  "engine python3                   python3"
  "engine groff-base                groff"
  "engine stockfish                 stockfish|/usr/games/stockfish"
  "engine polyglot                  polyglot|/usr/games/polyglot"
  "test clang-format                clang-format"
  "test shellcheck                  shellcheck"
  "test libbenchmark-dev            /usr/lib/*/cmake/benchmark/benchmarkConfig.cmake|/usr/lib*/cmake/benchmark/benchmarkConfig.cmake"
  "test valgrind                    valgrind"
  "test clang                       clang clang++"
  "test libclang-rt-N-dev           /usr/lib/llvm-*/lib/clang/*/lib/*/libclang_rt.fuzzer*.a|/usr/lib*/clang/*/lib/*/libclang_rt.fuzzer*.a"
  "test g++-mingw-w64-i686-posix    i686-w64-mingw32-g++-posix"
  "test wine32:i386                 /usr/lib/wine/wine /usr/lib/i386-linux-gnu/wine/i386-windows"
  "test xvfb                        Xvfb"
  "test x11-utils                   xwininfo"
  "test imagemagick                 convert"
  "test zip                         zip"
  "test unzip                       unzip"
  "test g++-multilib                /usr/lib/gcc/*/*/32/libstdc++.a /usr/lib32/libc.a"
  "test qemu-user                   qemu-i386 qemu-s390x"
  "test libstdc++-12-dev-s390x-cross /usr/lib/gcc-cross/s390x-linux-gnu/*/libstdc++.a"
  "test binutils-s390x-linux-gnu    s390x-linux-gnu-ld"
  "test libstdc++-12-dev-arm64-cross /usr/lib/gcc-cross/aarch64-linux-gnu/*/libstdc++.a"
  "test binutils-aarch64-linux-gnu  aarch64-linux-gnu-ld"
  "test mmdebstrap                  mmdebstrap"
)
RUNTIME=libclang-rt-N-dev

usage() { echo "usage: install-deps.sh [play|engine|test|all]..."; }
# The groups asked for; test (and all) is every row.
play=no engine=no test=no
[ $# -eq 0 ] && set -- all
for group in "$@"; do
  case $group in
  play) play=yes ;;
  engine) engine=yes ;;
  test | all) test=yes ;;
  -h | --help) usage; exit 0 ;;
  *) echo "install-deps.sh: no group '$group' (the groups are play, engine and test; all is every one)" >&2; usage >&2; exit 2 ;;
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
  groups=",${row%% *},"
  if [ $test = yes ] || { [ $play = yes ] && [[ $groups == *,play,* ]]; } ||
    { [ $engine = yes ] && [[ $groups == *,engine,* ]]; }; then
    rows+=("$row")
  fi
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
# lacking ROW: the proofs of the row's package that do not hold, "; "
# between them ("a or b" for a proof with alternatives); empty when all do.
# The clang runtime's proof, with a clang on the path, is the fuzzer library
# in that clang's own resource directory.
lacking() {
  local pkg rest proof out=()
  read -r _ pkg rest <<<"$1"
  read -r -a proofs <<<"$rest"  # not as words of the shell: no pattern is expanded
  if [ "$pkg" = $RUNTIME ] && command -v clang >/dev/null; then
    proofs=("$(clang -print-resource-dir 2>/dev/null)/lib/*/libclang_rt.fuzzer*.a")
  fi
  for proof in "${proofs[@]}"; do
    present "$proof" || out+=("${proof//|/ or }")
  done
  [ ${#out[@]} -eq 0 ] || printf '%s; ' "${out[@]}" | sed 's/; $//'
}
if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  missing=()
  for row in "${rows[@]}"; do
    read -r _ pkg _ <<<"$row"
    lack=$(lacking "$row")
    [ -z "$lack" ] && continue
    if [ "$pkg" = $RUNTIME ] && command -v clang >/dev/null; then
      pkg=libclang-rt-$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)-dev
    fi
    missing+=("$lack (Debian: $pkg)")
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "install-deps.sh: no apt-get or dpkg here to install with, and ${#missing[@]} of the packages needed are missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

# What dpkg has installed must show its proof too: a command out of reach
# (a PATH without it, a Wine moved away) is named here, as nothing that
# apt could install would bring it back. The clang runtime is asked of dpkg
# by its version below.
need=()
unreachable=()
for row in "${rows[@]}"; do
  read -r _ pkg _ <<<"$row"
  [ "$pkg" = $RUNTIME ] && continue
  if have_pkg "$pkg"; then
    lack=$(lacking "$row")
    [ -z "$lack" ] || unreachable+=("$pkg: $lack")
  else
    need+=("$pkg")
  fi
done
if [ ${#unreachable[@]} -ne 0 ]; then
  echo "install-deps.sh: dpkg has these packages installed, but not what proves them here (each command looked for on the PATH, $PATH):" >&2
  printf '  %s\n' "${unreachable[@]}" >&2
  exit 1
fi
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

# Nothing installed is removed. apt's plan is read first: a package it
# would remove conflicts with one asked for, and each asked-for package is
# then tried alone to say which. When apt cannot plan the install at all (a
# package it does not know, dependencies it cannot meet), the script stops
# with what apt said.
install=(install -y -qq --no-install-recommends --no-remove)
# plan PKG...: apt's plan for installing these, or its error lines and 1.
plan() {
  local out
  if out=$(apt-get -s install --no-install-recommends "$@" 2>&1); then
    printf '%s\n' "$out"
  else
    # apt's progress and its note on simulating are left out.
    grep -vE '^(Reading |Building |NOTE: This is only a simulation|  *(apt-get needs root|Keep also in mind|so don.t depend))' <<<"$out"
    return 1
  fi
}
# removes PLAN: what the plan removes, ", " between.
removes() { sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$1" | tr '\n' ' ' | sed 's/ $//; s/ /, /g'; }
if ! all_plan=$(plan "${need[@]}"); then
  echo "install-deps.sh: apt cannot install ${need[*]}, so nothing was installed; apt said:" >&2
  sed 's/^/  /' <<<"$all_plan" >&2
  exit 1
fi
all_victims=$(removes "$all_plan")
if [ -n "$all_victims" ]; then
  echo "install-deps.sh: installing would remove packages that are installed here, so nothing was installed:" >&2
  named=no
  for pkg in "${need[@]}"; do
    victims=$(removes "$(plan "$pkg")")
    [ -z "$victims" ] || { echo "  $pkg conflicts with the installed $victims" >&2; named=yes; }
  done
  [ $named = yes ] || echo "  ${need[*]}, together, conflict with the installed $all_victims" >&2
  echo "  Remove those yourself if they can go, or install these groups on another machine." >&2
  exit 1
fi
echo "Installing: ${need[*]}"
$SUDO apt-get "${install[@]}" "${need[@]}" >/dev/null
