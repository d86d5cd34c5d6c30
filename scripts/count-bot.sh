#!/usr/bin/env bash
# count-bot.sh [--base REV]: instructions of the bot's reply under callgrind,
# summed over the 24 positions of the bot benchmark (bench/positions.cpp),
# per level:
#   - chooseBotMove, the game's reply (velkaris-cli bot, level 0 seeded 1),
#     the search that counts nothing;
#   - botChoiceCounted, the engine's reply (velkaris-cli uci, Level set and
#     Seed 1), the same search with its node counter;
# and their ratio. With --base REV (a git revision), chooseBotMove also for
# that revision's velkaris-cli, built from `git archive` in
# build/count-bot/base, beside this tree's, with the ratios. Each count is
# the inclusive count of the function alone (--toggle-collect), so it does
# not depend on the machine's load or the program's start-up. Builds the
# Release programs at -O2 as CMake builds them natively; JOBS sets the
# build's parallel jobs and the callgrind runs at once (default: the number
# of processors). Needs valgrind (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
OUT=build/count-bot
base=""
while [ $# -gt 0 ]; do
  case $1 in
  --base) base=${2:?--base needs a revision}; shift 2 ;;
  *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
command -v valgrind >/dev/null || { echo "count-bot.sh needs valgrind (scripts/install-deps.sh test installs it)" >&2; exit 1; }
mkdir -p "$OUT"

# build SRC DIR: velkaris-cli of the source tree SRC, Release, in DIR.
build() {
  { cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DVELKARIS_TESTS=OFF -DVELKARIS_BENCH=OFF &&
    cmake --build "$2" --target velkaris-cli -j "$JOBS"; } >"$2.log" 2>&1 ||
    { tail -n 20 "$2.log"; echo "count-bot.sh: the build in $2 failed (see $2.log)" >&2; exit 1; }
}
build . "$OUT/tree"
if [ -n "$base" ]; then
  rm -rf "$OUT/base-src"
  mkdir -p "$OUT/base-src"
  git archive --format=tar "$base" | tar -x -C "$OUT/base-src"
  build "$OUT/base-src" "$OUT/base"
fi

mapfile -t fens < <(sed -n 's/^ *"\([^"]*\)",.*/\1/p' bench/positions.cpp)
[ ${#fens[@]} -eq 24 ] || { echo "count-bot.sh: ${#fens[@]} positions read from bench/positions.cpp, not 24" >&2; exit 1; }

# one KIND CLI LEVEL INDEX: prints the instructions of one reply.
one() {
  local kind=$1 cli=$2 level=$3 file=$OUT/runs/$1-$3-$4.out fen=${fens[$4]}
  case $kind in
  tree | base)
    valgrind --tool=callgrind --toggle-collect='chooseBotMove*' --callgrind-out-file="$file" \
      "$cli" bot "$fen" "$level" --seed 1 >/dev/null 2>&1 ;;
  counted)
    printf 'setoption name Level value %s\nsetoption name Seed value 1\nposition fen %s\ngo\nquit\n' "$level" "$fen" |
      valgrind --tool=callgrind --toggle-collect='botChoiceCounted*' --callgrind-out-file="$file" \
        "$cli" uci >/dev/null 2>&1 ;;
  esac
  sed -n 's/^summary: *//p; s/^totals: *//p' "$file" | head -n 1
}
export -f one
export OUT
FENS=$(printf '%s\n' "${fens[@]}")
export FENS
rm -rf "$OUT/runs"
mkdir -p "$OUT/runs"

# total KIND CLI LEVEL: the sum over the 24 positions.
total() {
  seq 0 23 | xargs -P "$JOBS" -I{} bash -c 'mapfile -t fens <<<"$FENS"; one "$@"' _ "$1" "$2" "$3" {} |
    awk '{ s += $1 } END { printf "%d", s }'
}
kinds=(tree counted)
[ -n "$base" ] && kinds=(base tree counted)
printf '%-6s' level
for k in "${kinds[@]}"; do
  case $k in
  base) printf ' %16s' "chooseBotMove $base" ;;
  tree) printf ' %16s' "chooseBotMove" ;;
  counted) printf ' %16s' "botChoiceCounted" ;;
  esac
done
[ -n "$base" ] && printf ' %12s' "tree/base"
printf ' %12s\n' "counted/tree"
for level in 0 1 2; do
  declare -A n=()
  for k in "${kinds[@]}"; do
    case $k in base) cli=$OUT/base/tools/velkaris-cli ;; *) cli=$OUT/tree/tools/velkaris-cli ;; esac
    n[$k]=$(total "$k" "$cli" "$level")
  done
  printf '%-6s' "$level"
  for k in "${kinds[@]}"; do printf ' %16s' "$(printf "%'d" "${n[$k]}")"; done
  [ -n "$base" ] && printf ' %12s' "$(awk -v a="${n[tree]}" -v b="${n[base]}" 'BEGIN { printf "%.4f", a / b }')"
  printf ' %12s\n' "$(awk -v a="${n[counted]}" -v b="${n[tree]}" 'BEGIN { printf "%.4f", a / b }')"
  unset n
done
