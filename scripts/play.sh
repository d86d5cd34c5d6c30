#!/usr/bin/env bash
# play.sh: builds the Windows x86-64 program and starts it.
#   Linux: installs what is missing of the play group alone
#   (`scripts/install-deps.sh play`: CMake, make, the MinGW-w64 x86-64
#   compiler, Wine's 64-bit half and the fonts), cross-builds
#   build/play/ui/velkaris.exe with the preset play (the game alone, no
#   tests) and runs it under Wine on your display ($DISPLAY), in a Wine
#   prefix of the project's own ($VELKARIS_PLAY_WINEPREFIX, default
#   ~/.cache/velkaris-wine), without address-space randomisation as the
#   tests run Wine (scripts/no-aslr.sh). JOBS sets the build's parallel
#   jobs (default: the processors).
#   Windows (Git Bash, MSYS2 or Cygwin): builds with the compiler CMake
#   finds there into build/windows and runs the program directly.
set -euo pipefail
. "$(dirname "$0")/no-aslr.sh"  # Wine without address-space randomisation (nothing on Windows)
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

case "$(uname -s)" in
MINGW* | MSYS* | CYGWIN*)
  cmake -S . -B build/windows -DVELKARIS_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
  cmake --build build/windows --config Release --target velkaris
  exe=build/windows/ui/velkaris.exe
  [ -f "$exe" ] || exe=build/windows/ui/Release/velkaris.exe
  exec "$exe"
  ;;
esac

if [ -z "${DISPLAY:-}" ]; then
  echo "play.sh: no display (\$DISPLAY is empty): run it in a desktop session or over 'ssh -X'; 'xvfb-run ./scripts/play.sh' starts it on an invisible one" >&2
  exit 1
fi

./scripts/install-deps.sh play
# Wine is looked up only now: on a first run, install-deps.sh has just
# installed it.
. scripts/wine-tools.sh  # WINE and the shared settings
cmake --preset play >/dev/null
cmake --build --preset play -j "$JOBS"
exe=build/play/ui/velkaris.exe

export WINEPREFIX=${VELKARIS_PLAY_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/velkaris-wine}
[ -n "$WINE" ] || { echo "play.sh: Wine is not installed (run scripts/install-deps.sh play)" >&2; exit 1; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Setting up a Wine prefix in $WINEPREFIX (once)..."
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1 ||
    { echo "play.sh: Wine could not set up $WINEPREFIX; remove it and try again" >&2; exit 1; }
fi
echo "Starting $exe under Wine"
exec "$WINE" "$exe"
