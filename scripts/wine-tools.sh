# wine-tools.sh: sourced by the scripts that start Wine (wine-run.sh,
# tests/e2e/run.sh, play.sh), after no-aslr.sh, and after whatever set-up of
# theirs installs Wine (play.sh's install-deps.sh play): what it finds is
# fixed when it is sourced. Sets WINE and WINESERVER to
# Debian's Wine, or else to the one on the path (as install-deps.sh accepts
# it without apt), empty when there is none, and the settings every run
# shares: no debug output, no Mono or Gecko installer, no menu entries.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || true)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || true)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
