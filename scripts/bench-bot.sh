#!/usr/bin/env bash
# bench-bot.sh [options]: the bot's reply time at levels 0, 1 and 2 on the
# bench suite (bench/positions.cpp), for three programs side by side in one
# run: the native Release build, the x86-64 .exe and the i686 .exe under
# Wine. Each is velkaris-reply-timer (bench/bot/reply_timer.cpp), built by
# bench/bot/standalone natively and with the MinGW-w64 toolchains (Release,
# static, as velkaris.exe is built) into build/bench-bot/. The programs run
# in turn, round after round, so that all of them see the same load; a
# position's time is its fastest over the rounds (each round already the
# fastest of --reps batches). Printed: per program and level, the median and
# the worst ms per reply over the positions, then the ratios between the
# programs. Builds of the same code must choose the same replies at levels 1
# and 2; the script fails if they do not.
#
#   --tree SRC      time the bot of SRC rather than of this checkout
#   --base SRC      also time the bot of SRC, every program, and print the
#                   ratios tree / base (two source trees compared in one run)
#   --rounds N      rounds (default 3)
#   --reps N        timed batches per position in a round (default 5)
#   --levels L      levels to time, e.g. 2 or 012 (default 012)
#   --programs P    comma-separated subset of native,x86-64,i686 (default all)
#
# SRC is a source folder (a checkout or worktree, with its uncommitted
# changes) or a git revision of this repository, which is exported with
# `git archive` into build/bench-bot/. The timer and the positions always
# come from this checkout, the core, bot and notation libraries (with their
# CMake lists, so their flags) from SRC: the notation library from engine/,
# or from tools/ in a tree older than engine/. Wine runs in the project's prefix
# (scripts/wine-run.sh, $VELKARIS_WINEPREFIX).
#
#   scripts/bench-bot.sh                              # this checkout
#   scripts/bench-bot.sh --base main --levels 2       # this checkout against main
#   scripts/bench-bot.sh --tree ../other --base HEAD  # another worktree against HEAD
set -euo pipefail
CALLER=$PWD
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/build/bench-bot
ROUNDS=3 REPS=5 LEVELS=012 PROGRAMS=native,x86-64,i686 TREE=$ROOT BASE=""
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --tree) TREE=${2:?}; shift 2 ;;
    --base) BASE=${2:?}; shift 2 ;;
    --rounds) ROUNDS=${2:?}; shift 2 ;;
    --reps) REPS=${2:?}; shift 2 ;;
    --levels) LEVELS=${2:?}; shift 2 ;;
    --programs) PROGRAMS=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
[[ $ROUNDS =~ ^[1-9][0-9]*$ && $REPS =~ ^[1-9][0-9]*$ && $LEVELS =~ ^[012]+$ ]] || usage
for p in ${PROGRAMS//,/ }; do
  case $p in native | x86-64 | i686) ;; *) usage ;; esac
done

./scripts/install-deps.sh
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # the builds' parallel jobs
mkdir -p "$OUT"

# source NAME SRC: prints the source folder of SRC, exporting a revision
# into $OUT/src-NAME first.
source_of() {
  local name=$1 src=$2
  [[ $src == /* ]] || [ ! -d "$CALLER/$src" ] || src=$CALLER/$src
  if [ -d "$src" ]; then
    realpath "$src"
  elif git rev-parse --verify --quiet "$src^{commit}" >/dev/null; then
    rm -rf "$OUT/src-$name"
    mkdir -p "$OUT/src-$name"
    git archive "$src" | tar -x -C "$OUT/src-$name"
    echo "$OUT/src-$name"
  else
    echo "bench-bot.sh: $src is neither a folder nor a revision" >&2
    exit 2
  fi
}

# build NAME TREE ARCH: builds the timer against TREE for native, x86-64 or
# i686 and prints its path.
build() {
  local tree=$2 arch=$3 dir=$OUT/$1-$3
  local args=(-DCMAKE_BUILD_TYPE=Release -DVELKARIS_TREE="$tree")
  case $arch in
    x86-64) args+=(-DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64-x86_64.cmake") ;;
    i686) args+=(-DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64-i686.cmake") ;;
  esac
  if ! { cmake -S "$ROOT/bench/bot/standalone" -B "$dir" "${args[@]}" &&
         cmake --build "$dir" --target velkaris-reply-timer -j "$JOBS"; } >"$dir.log" 2>&1; then
    tail -n 30 "$dir.log" >&2
    echo "bench-bot.sh: the $arch build against $tree failed (see $dir.log)" >&2
    exit 1
  fi
  [ "$arch" = native ] && echo "$dir/velkaris-reply-timer" || echo "$dir/velkaris-reply-timer.exe"
}

# The programs, as label, tree name and binary.
labels=() names=() bins=()
trees=("tree|$TREE")
[ -n "$BASE" ] && trees+=("base|$BASE")
for entry in "${trees[@]}"; do
  name=${entry%%|*}
  src=$(source_of "$name" "${entry#*|}")
  echo "building the timer against $src ($name)"
  for arch in ${PROGRAMS//,/ }; do
    bins+=("$(build "$name" "$src" "$arch")")
    names+=("$name")
    case $arch in
      native) labels+=("native") ;;
      x86-64) labels+=("x86-64.exe") ;;
      i686) labels+=("i686.exe") ;;
    esac
  done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# run I ROUND: one round of program I, its lines prefixed with its label.
run() {
  local i=$1 bin=${bins[$1]} out=$work/$1.$2
  case $bin in
    *.exe) ./scripts/wine-run.sh "$bin" --levels "$LEVELS" --reps "$REPS" </dev/null >"$out" 2>"$out.err" ;;
    *) "$bin" --levels "$LEVELS" --reps "$REPS" </dev/null >"$out" 2>"$out.err" ;;
  esac || { cat "$out.err" >&2; echo "bench-bot.sh: ${names[$i]} ${labels[$i]} failed" >&2; exit 1; }
  tr -d '\r' <"$out" | awk -v p="${names[$i]}|${labels[$i]}" '$1 == "reply" { print p, $0 }' >>"$work/all"
}
n=${#bins[@]}
echo "timing: $ROUNDS rounds of $n programs in turn, levels $LEVELS, $REPS batches per position"
for ((r = 0; r < ROUNDS; r++)); do
  for ((k = 0; k < n; k++)); do run $(((k + r) % n)) "$r"; done
done

awk -v rounds="$ROUNDS" -v reps="$REPS" -v base="$BASE" '
  { prog = $1; level = $3; levelSeen[level] = 1; if (!(prog in progSeen)) { progSeen[prog] = 1; nprog++ } pos = $4; ms = $5; reply = $6; share[prog, level] = $7
    key = prog SUBSEP level SUBSEP pos
    if (!(key in best) || ms < best[key]) best[key] = ms
    if (!((prog, level) in seen)) { seen[prog, level] = 1; order[++nk] = prog SUBSEP level }
    if (!(pos in posSeen)) { posSeen[pos] = 1; positions[++np] = pos }
    if (level > 0) {
      if ((level, pos) in firstReply && firstReply[level, pos] != reply)
        differ[++nd] = sprintf("level %s %s: %s %s, %s", level, pos, firstBy[level, pos], firstReply[level, pos], $1 " " reply)
      else if (!((level, pos) in firstReply)) { firstReply[level, pos] = reply; firstBy[level, pos] = $1 }
    }
  }
  function stats(prog, level,   i, v, n, t, j, worstPos) {
    n = 0
    for (i = 1; i <= np; i++) { v[++n] = best[prog, level, positions[i]]; at[n] = positions[i] }
    for (i = 2; i <= n; i++)  # insertion sort, with the positions alongside
      for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t; t = at[j]; at[j] = at[j - 1]; at[j - 1] = t }
    median[prog, level] = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    worst[prog, level] = v[n]; worstAt[prog, level] = at[n]
  }
  function label(prog) { split(prog, p, "|"); return base == "" ? p[2] : p[1] " " p[2] }
  END {
    for (k = 1; k <= nk; k++) { split(order[k], pl, SUBSEP); stats(pl[1], pl[2]) }
    printf "\nBot reply, wall-clock ms per reply over %d positions (each the fastest of %d rounds x %d batches)\n", np, rounds, reps
    printf "%-18s %5s %10s %10s %6s\n", "program", "level", "median", "worst", "(at)"
    for (k = 1; k <= nk; k++) {
      split(order[k], pl, SUBSEP)
      note = pl[2] == 0 ? sprintf("  %.0f%% of level 0 replies searched", 100 * share[pl[1], 0]) : ""
      printf "%-18s %5s %10.4f %10.4f %6s%s\n", label(pl[1]), pl[2], median[pl[1], pl[2]], worst[pl[1], pl[2]], worstAt[pl[1], pl[2]], note
    }
    if (nprog > 1) printf "\nRatios (median, worst)\n"
    for (lev = 0; lev <= 2; lev++) for (k = 1; k <= nk; k++) for (m = 1; m <= nk; m++) {
      split(order[k], a, SUBSEP); split(order[m], b, SUBSEP)
      if (a[2] != lev || b[2] != lev) continue
      split(a[1], ta, "|"); split(b[1], tb, "|")
      # Across programs within a tree (later over earlier), and tree over base per program.
      if ((ta[1] == tb[1] && m < k) || (ta[1] == "tree" && tb[1] == "base" && ta[2] == tb[2]))
        printf "  level %s  %-36s %7.2f %7.2f\n", a[2], label(a[1]) " / " label(b[1]),
               median[a[1], a[2]] / median[b[1], b[2]], worst[a[1], a[2]] / worst[b[1], b[2]]
    }
    if (nd) {
      printf "\nDIFFERENT REPLIES (the builds do not play the same game):\n"
      for (i = 1; i <= nd && i <= 20; i++) print "  " differ[i]
      exit 1
    }
    if (np && nk && (1 in levelSeen || 2 in levelSeen))
      printf "\nEvery program chose the same reply at levels 1 and 2 on every position.\n"
  }' "$work/all"
