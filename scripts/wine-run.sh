#!/usr/bin/env bash
# wine-run.sh PROGRAM [ARGS...]: runs a Windows program under Wine in the
# project's own prefix (created on first use), without Wine's debug output.
# CTest uses it as the emulator of the cross builds.
set -euo pipefail
: "${WINEPREFIX:=${VELKARIS_WINEPREFIX:-${TMPDIR:-/tmp}/velkaris-wine-$(id -u)}}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w || true
fi
exec "$WINE" "$@"
