#!/usr/bin/env bash
# run.sh DRIVER VELKARIS RECORDER ARTIFACTS [GTEST ARGS...]: the end-to-end
# run. Starts an Xvfb display and a fresh Wine prefix of its own, points the
# http and https open commands at RECORDER, runs the driver (which starts
# VELKARIS itself for every case) and stops its Xvfb and wineserver again.
# The screenshots that the driver takes are left in ARTIFACTS as PNG. The
# prefix is a copy of a template that scripts/wine-run.sh makes once (beside
# the prefix of DRIVER's build tree, with the same checks) and shares
# Wine's files with it (scripts/wine-tools.sh), which takes a second where
# making a prefix takes several. The driver's own GoogleTest
# results decide, read by scripts/verdict.py: a case skipped, or a filter
# that leaves no case to run, fails the run (CTest sees the driver as one
# test, and would pass either).
set -uo pipefail
. "$(dirname "$0")/../../scripts/no-aslr.sh"  # Wine without address-space randomisation
. "$(dirname "$0")/../../scripts/wine-tools.sh"  # WINE, WINESERVER and the shared settings
driver=$1 velkaris=$2 recorder=$3 artifacts=$4
shift 4

for tool in "wine64:$WINE" "wineserver:$WINESERVER" "Xvfb:$(command -v Xvfb || true)"; do
  [ -x "${tool#*:}" ] || { echo "e2e: missing ${tool%%:*} (run scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaris-e2e.XXXXXX")
export WINEPREFIX=$work/prefix
xvfb_pid=""
# The prefix goes only once its server has gone: Wine finds a prefix's
# server by the folder's inode, and a folder made just after this one is
# removed may get the same inode, so that its programs would meet this
# server on its way out ("recvmsg: Connection reset by peer").
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# winpath PATH: the Windows name of a Unix path (Wine maps / to drive Z:).
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "e2e: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# One prefix for every case, copied from the template.
template=$(velkaris_wineprefix "$driver")-e2e-template
VELKARIS_WINEPREFIX=$template "$(dirname "$0")/../../scripts/wine-run.sh" --make-prefix "$velkaris" ||
  { echo "e2e: no prefix template $template that runs $velkaris (see above)"; exit 1; }
# Its drive Z: is / (winpath).
{ flock -s 9 && velkaris_copy_prefix "$template" "$WINEPREFIX" /; } 9>"$template.lock" ||
  { echo "e2e: could not copy $template"; exit 1; }
# Without a window manager Wine waits 2 s whenever a window is hidden,
# unless its windows are unmanaged. Every web address goes to RECORDER.
rec=$(winpath "$recorder")
rec=${rec//\\/\\\\}
cat >"$work/e2e.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]
@="\\"$rec\\" \\"%1\\""

[HKEY_CLASSES_ROOT\\https\\shell\\open\\command]
@="\\"$rec\\" \\"%1\\""
REG
"$WINE" regedit /S "$(winpath "$work/e2e.reg")" >/dev/null 2>&1 || { echo "e2e: registry import failed"; exit 1; }

mkdir -p "$artifacts"
VELKARIS_EXE=$(winpath "$velkaris")
VELKARIS_URL_LOG=$(winpath "$work/urls.txt")
VELKARIS_SCREENSHOT=$(winpath "$work/velkaris-after-moves.bmp")
VELKARIS_SELECTION_SHOT=$(winpath "$work/velkaris-selection.bmp")
export VELKARIS_EXE VELKARIS_URL_LOG VELKARIS_SCREENSHOT VELKARIS_SELECTION_SHOT
# Bounded well inside CTest's timeout, so that the cleanup always runs.
timeout -k 10 240 "$WINE" "$driver" "$@" --gtest_output="xml:$(winpath "$work/results.xml")"
status=$?
[ $status -eq 124 ] && echo "e2e: the driver did not finish within 240 s"
python3 "$(dirname "$0")/../../scripts/verdict.py" gtest "$work/results.xml" "$(basename "$driver")" $status ||
  [ $status -ne 0 ] || status=1

for shot in "$work"/*.bmp; do
  [ -f "$shot" ] || continue
  if command -v convert >/dev/null; then
    convert "$shot" "$artifacts/$(basename "$shot" .bmp).png"
  else
    cp "$shot" "$artifacts/"
  fi
done
exit $status
