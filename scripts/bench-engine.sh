#!/usr/bin/env bash
# bench-engine.sh [--rounds N] [--level L] [--limit-ms MS]: the UCI engine's
# round trip, 'position startpos moves ...' and 'go' written to its pipe to
# 'bestmove' read back, for three programs side by side in one run: the
# native velkaris-engine (preset release) and velkaris-engine.exe for x86-64
# and i686 (presets mingw-x64 and mingw-x86, Release and static as in the
# release) under Wine. bench/engine/roundtrip.py times them in turn on the
# committed openings and prints each one's median, 90th and 99th percentile
# and worst ms; it fails when the programs choose different moves, or when
# a median is above --limit-ms (3 by default: a frame of a 60 Hz screen is
# 16.7 ms, and the engine answers well inside one).
set -euo pipefail
cd "$(dirname "$0")/.."
args=() limit=3
while [ $# -gt 0 ]; do
  case $1 in
  --rounds | --level) args+=("$1" "${2:?$1 needs a value}"); shift 2 ;;
  --limit-ms) limit=${2:?--limit-ms needs a value}; shift 2 ;;
  *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
./scripts/install-deps.sh
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # the builds' parallel jobs
for preset in release mingw-x64 mingw-x86; do
  log=build/logs/bench-engine-$preset.log
  mkdir -p build/logs
  { cmake --preset "$preset" && cmake --build --preset "$preset" --target velkaris-engine -j "$JOBS"; } >"$log" 2>&1 ||
    { tail -n 30 "$log"; echo "bench-engine.sh: the $preset build failed" >&2; exit 1; }
done
exec python3 bench/engine/roundtrip.py "${args[@]}" --limit-ms "$limit" \
  native=build/release/engine/velkaris-engine \
  "x86-64=scripts/wine-run.sh build/mingw-x64/engine/velkaris-engine.exe" \
  "i686=scripts/wine-run.sh build/mingw-x86/engine/velkaris-engine.exe"
