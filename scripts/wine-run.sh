#!/usr/bin/env bash
# wine-run.sh PROGRAM [ARGS...]: runs a Windows console program under Wine
# in the project's own prefix and exits with the program's exit code. CTest
# uses it as the emulator of the cross builds (test discovery and the unit
# tests). The prefix, $VELKARIS_WINEPREFIX or one per user under $TMPDIR,
# is made once; a lock lets the parallel tests of `ctest -j` wait for it
# rather than all making it at the same time. A user's own WINEPREFIX is
# never used. The programs need no display, so none is handed to Wine.
set -euo pipefail
prefix=${VELKARIS_WINEPREFIX:-${TMPDIR:-/tmp}/velkaris-wine-$(id -u)}
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || true)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || true)
if [ -z "$WINE" ] || [ -z "$WINESERVER" ]; then
  echo "wine-run.sh: Wine is not installed (run scripts/install-deps.sh)" >&2
  exit 127
fi

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.velkaris-ready" ]; then
  # Nothing is kept from a prefix whose making was cut short.
  rm -rf "$prefix"
  if ! "$WINE" wineboot -i >"$prefix.log" 2>&1; then
    echo "wine-run.sh: wineboot failed in $prefix (see $prefix.log)" >&2
    exit 1
  fi
  "$WINESERVER" -w  # the registry is on disk once the server has gone
  touch "$prefix/.velkaris-ready"
fi
# A server that outlives each program by 30 s: with Wine's default of a few
# seconds, a program of `ctest -j` could connect just as the server of the
# one before was going away ("recvmsg: Connection reset by peer"). Starting
# it fails (status 2) when one is already running. A new server's first
# program also starts Wine's background services, which live as long as the
# server and keep every file they inherit open: so a no-op program starts
# them here, on /dev/null and without the lock, rather than the caller's
# program, whose output pipe CTest would then wait on for those 30 s.
if "$WINESERVER" -p30 </dev/null >/dev/null 2>&1 9>&-; then
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-
exec "$WINE" "$@"
