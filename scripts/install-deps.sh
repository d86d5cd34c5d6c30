#!/usr/bin/env bash
# install-deps.sh: installs, from Debian's archive, whatever the build, the
# tests and the benchmarks need and this machine lacks. Safe to run again.
# The i686 build's tests need Wine's 32-bit half (wine32:i386), which comes
# from the i386 architecture: that is added to dpkg first, once.
set -euo pipefail

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in cmake g++ make clang-format libgtest-dev libbenchmark-dev valgrind \
         clang libclang-rt-14-dev \
         g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
         wine64 xvfb fonts-dejavu-core imagemagick \
         zip unzip stockfish polyglot python3 \
         g++-multilib qemu-user; do
  have_pkg "$p" || need+=("$p")
done
if ! have_pkg wine32:i386; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture (for wine32:i386)"
    $SUDO dpkg --add-architecture i386
  fi
  need+=(wine32:i386)
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "Installing: ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
