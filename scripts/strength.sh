#!/usr/bin/env bash
# strength.sh [-j N] [--minutes M] [--scale S] [--resume] ...: measures the
# bot's levels in Elo against Stockfish at its weakest setting and against
# each other, and the UCI_Elo settings between the levels against the
# levels, a game per core at once, for at most M minutes (60) of handing
# out games; writes docs/strength.md, docs/strength.svg and the record of
# every game, docs/strength-games.pgn.gz (PGN). Installs what it needs
# (scripts/install-deps.sh engine) and builds velkaris-cli in the Release
# preset. The method is in
# scripts/strength.py and in the document it writes; the arguments are
# strength.py's (--help). JOBS sets the build's parallel jobs and the games
# at once (default: the number of processors; -j N overrides the latter).
# The ratings from a record alone, playing nothing:
#   python3 scripts/strength.py --ratings docs/strength-games.pgn.gz
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh engine
cmake --preset release >/dev/null
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build --preset release -j "$JOBS" --target velkaris-cli >/dev/null
PYTHON=/usr/bin/python3
[ -x $PYTHON ] || PYTHON=python3
exec $PYTHON scripts/strength.py --cli build/release/tools/velkaris-cli -j "$JOBS" "$@"
