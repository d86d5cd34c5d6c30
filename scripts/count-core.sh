#!/usr/bin/env bash
# count-core.sh [out-dir]: instruction counts of the move generator under
# callgrind, for the x86-64 build and for the 32-bit build (g++ -m32 with the
# code generation of the MinGW i686 program: i686, x87, no SSE), the latter
# twice: as built (on this processor it takes the SSE2 board reader, chosen
# at run time) and with VELKARIS_NO_RUN_TIME_CHOICE (the plain i686 way). Builds
# velkaris-perft and velkaris-core-calls by hand at -O3, as the Windows
# programs are built, and prints:
#   - instructions per leaf of perft (initial position to depth 4, Kiwipete
#     to depth 3), the inclusive count of perft() over the leaves;
#   - instructions per call of genLegal, countLegal and hasLegalMove on the
#     workload of velkaris-core-calls (the bench suite, its children and
#     grandchildren).
# Instruction counts do not depend on the machine's load.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-build/count-core}
mkdir -p "$OUT"
# valgrind, and g++-multilib for the -m32 build.
./scripts/install-deps.sh
command -v valgrind >/dev/null || { echo "count-core.sh needs valgrind"; exit 1; }

CORE=(core/*.cpp)
TOOLS=(engine/notation.cpp tools/perft.cpp)

# inclusive FILE FUNCTION: the inclusive instruction count of FUNCTION.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v f="$2" '!done && index($0, f) { gsub(",", "", $1); print $1; done = 1 }'
}

printf '%-10s | %12s %12s | %12s %12s %12s\n' build "Ir/leaf" "Ir/leaf" "Ir/genLegal" "Ir/count" "Ir/hasLegal"
printf '%-10s | %12s %12s | %12s %12s %12s\n' "" "initial 4" "kiwipete 3" "" "" ""
for arch in x86-64 i686 i686-plain; do
    flags=(-std=c++17 -O3 -DNDEBUG -I.)
    [ "$arch" != x86-64 ] && flags+=(-m32 -march=i686 -mfpmath=387 -mno-sse)
    [ "$arch" = i686-plain ] && flags+=(-DVELKARIS_NO_RUN_TIME_CHOICE)
    g++ "${flags[@]}" "${CORE[@]}" "${TOOLS[@]}" reference/rules.cpp bot/*.cpp \
        bench/perft/perft_tool.cpp -o "$OUT/perft-$arch"
    g++ "${flags[@]}" "${CORE[@]}" engine/notation.cpp bench/positions.cpp bench/perft/core_calls.cpp \
        -o "$OUT/calls-$arch"
    row=()
    for job in "initial 4" "kiwipete 3"; do
        set -- $job
        file=$OUT/perft-$arch-$1.out
        leaves=$(valgrind --tool=callgrind --callgrind-out-file="$file" "$OUT/perft-$arch" "$1" "$2" 2>/dev/null |
            awk '{ print $6 }')
        ir=$(inclusive "$file" "perft(Pos const&, int)")
        row+=("$(awk -v a="$ir" -v b="$leaves" 'BEGIN { printf "%.1f", a / b }')")
    done
    file=$OUT/calls-$arch.out
    summary=$(valgrind --tool=callgrind --callgrind-out-file="$file" "$OUT/calls-$arch" 2>/dev/null)
    nodes=$(awk '{ print $2 }' <<<"$summary")
    leafCalls=$(awk '{ print $10 }' <<<"$summary")
    for f in "genLegal(Pos const&)" "countLegal(Pos const&)" "hasLegalMove(Pos const&)"; do
        ir=$(inclusive "$file" "$f")
        calls=$nodes
        [ "$f" = "hasLegalMove(Pos const&)" ] && calls=$leafCalls
        row+=("$(awk -v a="${ir:-0}" -v b="$calls" 'BEGIN { printf "%.0f", a / b }')")
    done
    printf '%-10s | %12s %12s | %12s %12s %12s\n' "$arch" "${row[@]}"
done
