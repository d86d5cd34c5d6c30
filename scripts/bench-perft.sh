#!/usr/bin/env bash
# bench-perft.sh [runs]: perft speed of genLegal against Stockfish, measured
# in the same run on the same machine. Installs Debian's stockfish if it is
# missing, builds velkaris-perft (native Release, build/bench-perft) and
# counts the initial position to depth 6 and Kiwipete to depth 5 with both,
# each the given number of times (default 3), keeping the fastest run.
#
# Both count with bulk counting at the last ply. Stockfish also counts en
# passant and underpromotions, so the node counts differ: compare the rates.
# Stockfish's time is taken from "go perft" to its "Nodes searched" line,
# after start-up; ours is velkaris-perft's own clock around the count.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-3}
STOCKFISH=/usr/games/stockfish
BUILD=build/bench-perft

./scripts/install-deps.sh --bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELKARIS_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target velkaris-perft -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
PERFT=$BUILD/bench/perft/velkaris-perft

# stockfishPerft FEN DEPTH: prints "nodes seconds" for one count.
stockfishPerft() {
    local fen=$1 depth=$2 line start end nodes=""
    coproc SF { "$STOCKFISH"; }
    printf 'uci\nisready\nposition fen %s\nisready\n' "$fen" >&"${SF[1]}"
    local ready=0
    while read -r line <&"${SF[0]}"; do
        [ "$line" = readyok ] && ready=$((ready + 1))
        [ $ready -eq 2 ] && break
    done
    start=$(date +%s%N)
    printf 'go perft %s\n' "$depth" >&"${SF[1]}"
    while read -r line <&"${SF[0]}"; do
        case $line in "Nodes searched: "*) nodes=${line#Nodes searched: }; break ;; esac
    done
    end=$(date +%s%N)
    printf 'quit\n' >&"${SF[1]}"
    wait "$SF_PID" 2>/dev/null || true
    echo "$nodes $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')"
}

# ourPerft NAME DEPTH: prints "nodes seconds" for one count.
ourPerft() { "$PERFT" "$1" "$2" | awk '{ print $6, $7 }'; }

# best FUNCTION ARGS...: the fastest of RUNS runs, as "nodes seconds".
best() {
    local i out bestOut="" bestTime=""
    for ((i = 0; i < RUNS; i++)); do
        out=$("$@")
        if [ -z "$bestTime" ] || awk -v a="${out#* }" -v b="$bestTime" 'BEGIN { exit !(a < b) }'; then
            bestOut=$out
            bestTime=${out#* }
        fi
    done
    echo "$bestOut"
}

echo "Fastest of $RUNS runs; rates in millions of nodes per second."
printf '%-10s %5s | %12s %8s %8s | %12s %8s %8s | %6s\n' position depth "genLegal" seconds "M n/s" \
    "Stockfish" seconds "M n/s" ratio
status=0
for job in "initial|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|6" \
           "kiwipete|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|5"; do
    IFS='|' read -r name fen depth <<<"$job"
    read -r ourNodes ourTime <<<"$(best ourPerft "$name" "$depth")"
    read -r sfNodes sfTime <<<"$(best stockfishPerft "$fen" "$depth")"
    awk -v n="$name" -v d="$depth" -v on="$ourNodes" -v ot="$ourTime" -v sn="$sfNodes" -v st="$sfTime" 'BEGIN {
        ours = on / ot / 1e6; sf = sn / st / 1e6;
        printf "%-10s %5d | %12d %8.3f %8.1f | %12d %8.3f %8.1f | %6.2f\n", n, d, on, ot, ours, sn, st, sf, ours / sf }'
    awk -v on="$ourNodes" -v ot="$ourTime" -v sn="$sfNodes" -v st="$sfTime" \
        'BEGIN { exit !((on / ot) >= 0.5 * (sn / st)) }' || status=1
done
[ $status -eq 0 ] && echo "genLegal runs at half Stockfish's rate or more on both." ||
    echo "genLegal runs below half Stockfish's rate on at least one."
exit $status
