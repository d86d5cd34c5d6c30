#!/usr/bin/env bash
# play.sh: builds the Windows x86-64 program and starts it.
#   Linux: installs what is missing (scripts/install-deps.sh), cross-builds
#   build/mingw-x64/ui/velkaris.exe with the preset mingw-x64 and runs it
#   under Wine on your display ($DISPLAY), in a Wine prefix of the
#   project's own ($VELKARIS_PLAY_WINEPREFIX, default ~/.cache/velkaris-wine).
#   Windows (Git Bash, MSYS2 or Cygwin): builds with the compiler CMake
#   finds there into build/windows and runs the program directly.
set -euo pipefail
cd "$(dirname "$0")/.."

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

./scripts/install-deps.sh
cmake --preset mingw-x64 >/dev/null
cmake --build --preset mingw-x64 --target velkaris
exe=build/mingw-x64/ui/velkaris.exe

export WINEPREFIX=${VELKARIS_PLAY_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/velkaris-wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Setting up a Wine prefix in $WINEPREFIX (once)..."
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
fi
echo "Starting $exe under Wine"
exec /usr/lib/wine/wine64 "$exe"
