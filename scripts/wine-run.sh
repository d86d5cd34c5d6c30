#!/usr/bin/env bash
# wine-run.sh PROGRAM [ARGS...]: runs a Windows console program under Wine
# in the project's own prefix and exits with the program's exit code. CTest
# uses it as the emulator of the cross builds (test discovery and the unit
# tests). `wine-run.sh --make-prefix [PROGRAM]` only makes the prefix (the
# end-to-end runs copy theirs from one made so) and, given a program, fails
# as a run would when the prefix cannot run it. `wine-run.sh --hold [TREE]`
# makes the prefix of build tree TREE and starts a server for it that stays
# until `wine-run.sh --release [TREE]` stops it: scripts/test.sh holds one
# over each Windows stage, so that no program of the stage meets a server on
# its way out. The prefix (velkaris_wineprefix in wine-tools.sh) is
# $VELKARIS_WINEPREFIX, or else the build tree's own, TREE/wine-prefix, for
# a program in a build tree, or else one per user under $TMPDIR. It is made
# once; a lock lets the parallel tests of `ctest -j` wait for it rather than
# all making it at the same time. A user's own WINEPREFIX is never used. The
# programs need no display, so none is handed to Wine.
#
# 32-bit programs need Wine's 32-bit half (Debian's wine32:i386) and a
# prefix made while it was installed: only then does the prefix's syswow64
# hold the 32-bit system DLLs. In a prefix made before, every 32-bit
# program fails with "could not load kernel32.dll", and `wineboot -u` does
# not fill syswow64 in; so such a prefix is made again, once.
set -euo pipefail
. "$(dirname "$0")/no-aslr.sh"  # Wine without address-space randomisation
. "$(dirname "$0")/wine-tools.sh"  # WINE, WINESERVER and the shared settings
case ${1:-} in
--hold | --release)
  # The tree may not be configured yet: its prefix is named from the tree.
  if [ -n "${2:-}" ] && [ -z "${VELKARIS_WINEPREFIX:-}" ]; then
    prefix=$(realpath -m "$2")/wine-prefix
  else
    prefix=$(velkaris_wineprefix /)
  fi
  ;;
--make-prefix) prefix=$(velkaris_wineprefix "${2:-/}") ;;
*) prefix=$(velkaris_wineprefix "${1:-/}") ;;
esac
export WINEPREFIX=$prefix
unset DISPLAY WAYLAND_DISPLAY

if [ -z "$WINE" ] || [ -z "$WINESERVER" ]; then
  echo "wine-run.sh: Wine is not installed (run scripts/install-deps.sh)" >&2
  exit 127
fi

# Wine's 32-bit half: its loader next to wine64 and its DLLs.
has_wine32() { [ -x "$(dirname "$WINE")/wine" ] && [ -d /usr/lib/i386-linux-gnu/wine/i386-windows ]; }
# pe_machine EXE: the machine field of a Windows program's PE header
# (014c for i686, 8664 for x86-64).
pe_machine() {
  local at
  at=$(od -An -t u4 -j 60 -N 4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$at" ] && od -An -t x2 -j $((at + 4)) -N 2 "$1" 2>/dev/null | tr -d ' '
}

# stop_server: this prefix's server and every program of it, then waits
# until they have gone.
stop_server() {
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 9>&- || true
  "$WINESERVER" -w </dev/null >/dev/null 2>&1 9>&- || true
}
if [ "${1:-}" = --release ]; then
  [ -d "$prefix" ] && stop_server
  exit 0
fi

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
remake=""
if [ ! -f "$prefix/.velkaris-ready" ]; then
  remake="new"
elif has_wine32 && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  remake="made before Wine's 32-bit half was installed"
fi
if [ -n "$remake" ]; then
  [ "$remake" = new ] || echo "wine-run.sh: making $prefix again: $remake" >&2
  # Nothing is kept from a prefix whose making was cut short, nor from one
  # without its 32-bit half; its server, if one runs, goes first.
  if [ -d "$prefix" ]; then
    "$WINESERVER" -k 2>/dev/null 9>&- || true
    "$WINESERVER" -w 2>/dev/null 9>&- || true
  fi
  rm -rf "$prefix"
  if ! "$WINE" wineboot -i >"$prefix.log" 2>&1; then
    echo "wine-run.sh: wineboot failed in $prefix (see $prefix.log)" >&2
    exit 1
  fi
  "$WINESERVER" -w  # the registry is on disk once the server has gone
  if [ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "made with 32-bit support" >"$prefix/.velkaris-ready"
  else
    echo "made without 32-bit support" >"$prefix/.velkaris-ready"
  fi
fi
# runs_here EXE: exits with 127, saying why, when EXE is a 32-bit program
# and the prefix has no 32-bit half.
runs_here() {
  if [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ] && [ "$(pe_machine "$1")" = 014c ]; then
    echo "wine-run.sh: $1 is a 32-bit program and this Wine has no 32-bit half (wine32:i386):" \
      "run scripts/install-deps.sh" >&2
    exit 127
  fi
}
if [ "${1:-}" = --make-prefix ]; then
  [ -n "${2:-}" ] && runs_here "$2"
  exit 0
fi
if [ "${1:-}" = --hold ]; then
  # A server that may be about to leave goes first; the new one stays
  # until --release, and its background services start now, on /dev/null.
  stop_server
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 9>&- || { echo "wine-run.sh: no server for $prefix" >&2; exit 1; }
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  exit 0
fi
runs_here "${1:-}"
# A server that outlives each program by 30 s: with Wine's default of a few
# seconds, a program of `ctest -j` could connect just as the server of the
# one before was going away ("recvmsg: Connection reset by peer"). Starting
# it fails (status 2) when one is already running. A new server's first
# program also starts Wine's background services, which live as long as the
# server and keep every file they inherit open: so a no-op program starts
# them here, on /dev/null and without the lock, rather than the caller's
# program, whose output pipe CTest would then wait on for those 30 s. A
# program that comes just as those 30 s run out can still meet a server on
# its way out (seen once in a whole test run: a test failed at once, without
# output), which is why the test runs hold a server over them (--hold).
if "$WINESERVER" -p30 </dev/null >/dev/null 2>&1 9>&-; then
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-
exec "$WINE" "$@"
