#!/usr/bin/env bash
# bench-perft.sh [--windows] [runs]: perft speed of genLegal against
# Stockfish, measured in the same run on the same machine. Installs Debian's
# stockfish if it is missing, builds velkaris-perft (native Release,
# build/bench-perft) and counts the initial position to depth 6 and Kiwipete
# to depth 5 with both, each the given number of times (default 5, taken in
# turn), keeping the fastest run; the pass line asks for 1.5 times
# Stockfish's rate on both. With --windows it also builds velkaris-perft.exe
# with the MinGW-w64 x86-64 and i686 compilers (static, -O3, default code
# generation: the i686 program is plain i686 code without SSE, as the Windows
# program is built) and runs the same counts under Wine, to compare both
# with the native build.
#
# Both count with bulk counting at the last ply. Stockfish also counts en
# passant and underpromotions, so the node counts differ: compare the rates.
# Stockfish's time is taken from "go perft" to its "Nodes searched" line,
# after start-up; ours is velkaris-perft's own clock around the count.
set -euo pipefail
cd "$(dirname "$0")/.."
WINDOWS=0
if [ "${1:-}" = "--windows" ]; then
    WINDOWS=1
    shift
fi
RUNS=${1:-5}
STOCKFISH=/usr/games/stockfish
BUILD=build/bench-perft

./scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELKARIS_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target velkaris-perft -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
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

# ourPerft FEN DEPTH: prints "nodes seconds" for one count.
ourPerft() { "$PERFT" "$1" "$2" | awk '{ print $6, $7 }'; }

# windowsPerft EXE FEN DEPTH: the same count by a Windows program under Wine, in
# the project's prefix (scripts/wine-run.sh, $VELKARIS_WINEPREFIX).
windowsPerft() { ./scripts/wine-run.sh "$1" "$2" "$3" 2>/dev/null | tr -d '\r' | awk '{ print $6, $7 }'; }
windowsPerft64() { windowsPerft "$PERFT_EXE64" "$@"; }
windowsPerft32() { windowsPerft "$PERFT_EXE32" "$@"; }

# faster A B: the faster of two "nodes seconds" results (A when B is empty).
faster() {
    if [ -z "$2" ] || awk -v a="${1#* }" -v b="${2#* }" 'BEGIN { exit !(a < b) }'; then echo "$1"; else echo "$2"; fi
}

# race "A B..." ARGS...: RUNS runs of the counts "A ARGS", "B ARGS" and so
# on, taken in turn so that all see the same load; prints the fastest of each
# on a line.
race() {
    local runners i j
    read -r -a runners <<<"$1"
    shift
    local best=()
    for ((i = 0; i < RUNS; i++)); do
        for j in "${!runners[@]}"; do
            best[j]=$(faster "$("${runners[j]}" "$@")" "${best[j]:-}")
        done
    done
    echo "${best[*]}"
}

echo "Fastest of $RUNS runs each, taken in turn; rates in millions of nodes per second."
printf '%-10s %5s | %12s %8s %8s | %12s %8s %8s | %6s\n' position depth "genLegal" seconds "M n/s" \
    "Stockfish" seconds "M n/s" ratio
status=0
CASES=("initial|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|6"
      "kiwipete|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|5")
for job in "${CASES[@]}"; do
    IFS='|' read -r name fen depth <<<"$job"
    read -r ourNodes ourTime sfNodes sfTime <<<"$(race "ourPerft stockfishPerft" "$fen" "$depth")"
    awk -v n="$name" -v d="$depth" -v on="$ourNodes" -v ot="$ourTime" -v sn="$sfNodes" -v st="$sfTime" 'BEGIN {
        ours = on / ot / 1e6; sf = sn / st / 1e6;
        printf "%-10s %5d | %12d %8.3f %8.1f | %12d %8.3f %8.1f | %6.2f\n", n, d, on, ot, ours, sn, st, sf, ours / sf }'
    awk -v on="$ourNodes" -v ot="$ourTime" -v sn="$sfNodes" -v st="$sfTime" \
        'BEGIN { exit !((on / ot) >= 1.5 * (sn / st)) }' || status=1
done
[ $status -eq 0 ] && echo "PASS: genLegal runs at 1.5 times Stockfish's rate or more on both." ||
    echo "FAIL: genLegal runs below 1.5 times Stockfish's rate on at least one."

if [ $WINDOWS -eq 1 ]; then
    mkdir -p build/bench-perft-mingw
    PERFT_EXE64=build/bench-perft-mingw/velkaris-perft.exe
    PERFT_EXE32=build/bench-perft-mingw/velkaris-perft-i686.exe
    SOURCES=(core/*.cpp bot/*.cpp engine/notation.cpp tools/perft.cpp reference/rules.cpp
             bench/perft/perft_tool.cpp)
    x86_64-w64-mingw32-g++-posix -std=c++17 -O3 -DNDEBUG -Wall -Wextra -Wpedantic -static -I. "${SOURCES[@]}" \
        -o "$PERFT_EXE64"
    i686-w64-mingw32-g++-posix -std=c++17 -O3 -DNDEBUG -Wall -Wextra -Wpedantic -static -I. "${SOURCES[@]}" \
        -o "$PERFT_EXE32"
    echo
    printf '%-10s %5s | %12s %8s %8s | %8s %8s %6s | %8s %8s %6s\n' position depth "native" seconds "M n/s" \
        "x64 .exe" "M n/s" ratio "i686 .exe" "M n/s" ratio
    for job in "${CASES[@]}"; do
        IFS='|' read -r name fen depth <<<"$job"
        read -r nNodes nTime wNodes wTime xNodes xTime <<<"$(race "ourPerft windowsPerft64 windowsPerft32" "$fen" "$depth")"
        awk -v n="$name" -v d="$depth" -v on="$nNodes" -v ot="$nTime" -v wn="$wNodes" -v wt="$wTime" \
            -v xn="$xNodes" -v xt="$xTime" 'BEGIN {
            a = on / ot / 1e6; b = wn / wt / 1e6; c = xn / xt / 1e6;
            if (wn != on || xn != on) printf "node counts differ: %d %d %d\n", on, wn, xn;
            printf "%-10s %5d | %12d %8.3f %8.1f | %8.3f %8.1f %6.2f | %8.3f %8.1f %6.2f\n", n, d, on, ot, a, wt, b, b / a, xt, c, c / a }'
    done
fi
exit $status
