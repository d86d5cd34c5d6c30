# shellcheck shell=bash
# wine-tools.sh: sourced by the scripts that start Wine (wine-run.sh,
# tests/e2e/run.sh, play.sh), after no-aslr.sh, and after whatever set-up of
# theirs installs Wine (play.sh's install-deps.sh play): what it finds is
# fixed when it is sourced. Sets WINE and WINESERVER to
# Debian's Wine, or else to the one on the path (as install-deps.sh accepts
# it without apt), empty when there is none, and the settings every run
# shares: no debug output, no Mono or Gecko installer, no menu entries.
# Defines velkaris_wineprefix, the project's Wine prefix for a program.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || true)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || true)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# velkaris_wineprefix PROGRAM: the Wine prefix that the tests run PROGRAM
# in: $VELKARIS_WINEPREFIX when set; else that of the build tree PROGRAM is
# in (the nearest folder above it with a CMakeCache.txt), TREE/wine-prefix;
# else, for a program outside every build tree, one per user under $TMPDIR.
# Each build tree so has a prefix and a Wine server of its own, and the test
# runs of two trees (two clones, or two presets of one) cannot end each
# other's programs.
velkaris_wineprefix() {
  if [ -n "${VELKARIS_WINEPREFIX:-}" ]; then
    printf '%s\n' "$VELKARIS_WINEPREFIX"
    return
  fi
  local dir
  dir=$(dirname "$(realpath -m "$1")")
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  if [ "$dir" != / ]; then
    printf '%s\n' "$dir/wine-prefix"
  else
    printf '%s\n' "${TMPDIR:-/tmp}/velkaris-wine-$(id -u)"
  fi
}
