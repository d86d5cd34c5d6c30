#!/usr/bin/env bash
# screenshot.sh: makes docs/screenshot.png, the README's picture, from a real
# run of the Windows x86-64 program under Wine on an Xvfb display: the
# end-to-end case E2E.SelectionOverTheBotsLastMove plays 1. e4, lets the bot
# answer and selects the White piece with the most destinations, checks the
# window's picture and saves it (the client area). Builds velkaris.exe, the
# driver and the recorder with the preset mingw-x64 first.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/install-deps.sh
cmake --preset mingw-x64 >/dev/null
cmake --build --preset mingw-x64 -j "$JOBS" --target velkaris velkaris_e2e velkaris_e2e_recorder
build=build/mingw-x64
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaris-screenshot.XXXXXX")
trap 'rm -rf "$work"' EXIT
tests/e2e/run.sh "$build/tests/e2e/velkaris_e2e.exe" "$build/ui/velkaris.exe" \
  "$build/tests/e2e/velkaris_e2e_recorder.exe" "$work" --gtest_filter=E2E.SelectionOverTheBotsLastMove
# No time or other chunk that would change the file from one run to the next.
convert "$work/velkaris-selection.png" -strip docs/screenshot.png
echo "screenshot.sh: docs/screenshot.png ($(identify -format '%w x %h' docs/screenshot.png))"
