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
# once, as a copy of the project's one template that shares Wine's files
# with it (VELKARIS_WINE_TEMPLATE and velkaris_copy_prefix in wine-tools.sh;
# the template is made by wineboot on first use); a lock lets the parallel
# tests of `ctest -j` wait for it rather than all making it at the same
# time. A user's own WINEPREFIX is never used. The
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

# The Wine that the prefixes are made for: the time of its wine.inf, which
# Wine itself compares with a prefix's .update-timestamp to update the
# prefix. Such an update would write into the files that the prefix shares
# with the template, so a prefix made for another Wine is made again.
wine_made=unknown
for inf in /usr/share/wine/wine.inf "$(dirname "$WINE")/../../share/wine/wine.inf"; do
  [ -f "$inf" ] && { wine_made=$(stat -c %Y "$inf"); break; }
done
# The first line of .velkaris-ready, in the template and so in each copy:
# "wine <that time> made <the template's own time>". A prefix whose line is
# not the template's is a copy of another template (or of none): made again,
# it shares the files of this one.
ready="wine $wine_made made"
# stale PREFIX: why PREFIX must be made (again), or nothing when it is ready.
stale() {
  local line want
  line=$(head -n 1 "$1/.velkaris-ready" 2>/dev/null)
  want=$line
  [ "$1" = "$VELKARIS_WINE_TEMPLATE" ] || want=$(head -n 1 "$VELKARIS_WINE_TEMPLATE/.velkaris-ready" 2>/dev/null)
  if [ ! -e "$1/.velkaris-ready" ]; then
    echo new
  elif [[ $line != "$ready "* ]]; then
    echo "made by an older wine-run.sh, or for another Wine"
  elif [ "$line" != "$want" ]; then
    echo "a copy of another template than $VELKARIS_WINE_TEMPLATE"
  elif has_wine32 && [ ! -f "$1/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "made before Wine's 32-bit half was installed"
  fi
}
# stop_in PREFIX: a server of PREFIX, if one runs, and its programs go.
stop_in() {
  [ -d "$1" ] || return 0
  WINEPREFIX=$1 "$WINESERVER" -k 2>/dev/null 8>&- 9>&- || true
  WINEPREFIX=$1 "$WINESERVER" -w 2>/dev/null 8>&- 9>&- || true
}
# make_template: makes the template when it is not ready, and holds it
# (fd 8, shared) until the caller has copied it. wineboot makes it; then
# the links that lead out of it are removed: drive Z: (each copy gets its
# own), the user's folders (Documents, Desktop...), which wineboot links
# to $HOME, become folders of their own, and the serial and parallel ports
# (dosdevices/com1, lpt1...), which Wine's mount manager links to the
# machine's devices (/dev/ttyS0...) at every start, each to the first free
# name up to 256, find every name taken by an empty folder.
make_template() {
  local t=$VELKARIS_WINE_TEMPLATE why link n
  mkdir -p "$(dirname "$t")"
  exec 8>"$t.lock"
  flock 8
  why=$(stale "$t")
  if [ -n "$why" ]; then
    [ "$why" = new ] || echo "wine-run.sh: making $t again: $why" >&2
    stop_in "$t"
    rm -rf "$t"
    if ! WINEPREFIX=$t "$WINE" wineboot -i >"$t.log" 2>&1 8>&- 9>&-; then
      echo "wine-run.sh: wineboot failed in $t (see $t.log)" >&2
      exit 1
    fi
    WINEPREFIX=$t "$WINESERVER" -w 8>&- 9>&-  # the registry is on disk once the server has gone
    find "$t/drive_c" -type l -print0 | while IFS= read -r -d '' link; do rm "$link" && mkdir "$link"; done
    find "$t/dosdevices" -mindepth 1 -maxdepth 1 ! -name c: -exec rm -rf {} +
    for n in $(seq 256); do mkdir "$t/dosdevices/com$n" "$t/dosdevices/lpt$n"; done
    # The sums of the shared files, by which tests/e2e/check-wine-prefix.sh
    # finds a copy's write into one of them.
    (cd "$t" && find . -type f -iregex "$VELKARIS_SHARED_FILES" -print0 | sort -z | xargs -0 md5sum) >"$t/.velkaris-sums"
    if [ -f "$t/drive_c/windows/syswow64/kernel32.dll" ]; then
      printf '%s %s\nmade with 32-bit support\n' "$ready" "$(date +%s.%N)" >"$t/.velkaris-ready"
    else
      printf '%s %s\nmade without 32-bit support\n' "$ready" "$(date +%s.%N)" >"$t/.velkaris-ready"
    fi
  fi
  flock -s 8
}

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
remake=$(stale "$prefix")
if [ -n "$remake" ]; then
  [ "$remake" = new ] || echo "wine-run.sh: making $prefix again: $remake" >&2
  # Nothing is kept from a prefix whose making was cut short, nor from an
  # old one; its server, if one runs, goes first.
  stop_in "$prefix"
  rm -rf "$prefix"
  make_template
  # A prefix inside the project's folder has no drive for the Unix file
  # system: a link there to / or to the project would lead out of it, or
  # round to itself. Wine runs the programs of the build trees by their
  # Unix paths all the same (as \\?\unix\..., the 32-bit ones through its
  # 32-bit loader, below), which is all that the tests that run in it
  # need; the end-to-end runs, which name files by drive, run in copies
  # outside. Elsewhere drive Z: is /, as Wine makes it.
  z=/
  case $(realpath -m "$prefix")/ in "$VELKARIS_ROOT"/*) z="" ;; esac
  if ! velkaris_copy_prefix "$VELKARIS_WINE_TEMPLATE" "$prefix" "$z"; then
    echo "wine-run.sh: could not copy $VELKARIS_WINE_TEMPLATE to $prefix" >&2
    exit 1
  fi
  exec 8>&-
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
# A 32-bit program starts through Wine's 32-bit loader: wine64 would hand
# it on by its Windows path, and a prefix inside the project has no drive
# for the build trees.
if [ "$(pe_machine "${1:-}")" = 014c ] && [ -x "$(dirname "$WINE")/wine" ]; then
  exec "$(dirname "$WINE")/wine" "$@"
fi
exec "$WINE" "$@"
