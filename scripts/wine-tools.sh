# shellcheck shell=bash
# wine-tools.sh: sourced by the scripts that start Wine (wine-run.sh,
# tests/e2e/run.sh, play.sh), after no-aslr.sh, and after whatever set-up of
# theirs installs Wine (play.sh's install-deps.sh play): what it finds is
# fixed when it is sourced. Sets WINE and WINESERVER to
# Debian's Wine, or else to the one on the path (as install-deps.sh accepts
# it without apt), empty when there is none, and the settings every run
# shares: no debug output, no Mono or Gecko installer, no menu entries.
# Defines velkaris_wineprefix, the project's Wine prefix for a program, and
# what the prefixes share: VELKARIS_WINE_TEMPLATE, velkaris_copy_prefix.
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

# The project's folder, and the one template of every prefix, made once by
# wine-run.sh (wineboot, then its links to the rest of the machine
# removed): each prefix is a copy of it that shares Wine's own files with
# it by hard link, so that a build tree's prefixes cost a few megabytes
# rather than 1.3 GB each. Where no hard link can be made (another file
# system), a copy is whole.
VELKARIS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
VELKARIS_WINE_TEMPLATE=${VELKARIS_WINE_TEMPLATE:-$VELKARIS_ROOT/build/wine-template}
# The files that the copies share: Wine's programs, libraries and data as
# wineboot installs them, which Wine only reads (an update of the prefix to
# another Wine would write them, and wine-run.sh makes a prefix of another
# Wine again instead). Each copy has its own of every other file, those
# that Wine writes into: the registry (*.reg), .update-timestamp, win.ini...
VELKARIS_SHARED_FILES='.*\.\(dll\|exe\|drv\|sys\|ocx\|acm\|cpl\|tlb\|ds\|vxd\|com\|ax\|nls\|msstyles\)'

# velkaris_copy_prefix TEMPLATE PREFIX DRIVE_Z: makes PREFIX a copy of
# TEMPLATE, which no Wine server may be using, whose drive Z: is the folder
# DRIVE_Z, or which has no drive Z: when DRIVE_Z is empty. The copy is made
# beside PREFIX and then moved into its place, so that a copy cut short is
# never taken for one. Copies of one template may be made at the same time
# (the end-to-end runs of `ctest -j`): the files of its own are copied and
# never linked, not even for a moment, as a link made or removed changes
# the file's status, which the tar of another copy reading it at that
# moment takes for a change of the file (and fails).
velkaris_copy_prefix() {
  local from=$1 to=$2 z=$3 part
  rm -rf "$to" "$to.part"
  mkdir -p "$to.part" || return 1
  part=$(cd "$to.part" && pwd -P) || return 1
  # The folders, the links and the files of its own...
  (cd "$from" && find . -mindepth 1 \( ! -type f -o ! -iregex "$VELKARIS_SHARED_FILES" \) -print0 |
    tar --null --no-recursion -T - -cf -) | (cd "$part" && tar -xf -) || return 1
  # ... then Wine's files, linked (copied where no hard link can be made).
  if ! (cd "$from" && find . -type f -iregex "$VELKARIS_SHARED_FILES" -print0 |
    xargs -0 -r cp -l --parents -t "$part" 2>/dev/null); then
    (cd "$from" && find . -type f -iregex "$VELKARIS_SHARED_FILES" -print0 |
      xargs -0 -r cp -a --parents -t "$part") || return 1
  fi
  if [ -n "$z" ]; then ln -sfn "$z" "$part/dosdevices/z:" || return 1; fi
  mv "$to.part" "$to"
}
