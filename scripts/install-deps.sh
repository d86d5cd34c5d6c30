#!/usr/bin/env bash
# install-deps.sh [--bench]: installs, from Debian's archive, whatever the
# build and the tests need and this machine lacks. Safe to run again.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in cmake g++ make clang-format libgtest-dev libbenchmark-dev valgrind \
         clang libclang-rt-14-dev \
         g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
         wine64 xvfb fonts-dejavu-core imagemagick; do
  have_pkg "$p" || need+=("$p")
done
if [ "${1:-}" = "--bench" ]; then
  have_pkg stockfish || need+=(stockfish)
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "Installing: ${need[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
