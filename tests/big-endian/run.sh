#!/usr/bin/env bash
# run.sh: the big-endian stage. The native unit tests and the UCI engine
# built for 64-bit Linux on s390x, a big-endian machine (preset linux-s390x:
# clang with Debian's s390x C library and libstdc++, static), run under
# qemu-s390x:
#   1. the build
#   2. the ground: the programs are static s390x ones (64-bit ELF, big
#      endian, IBM S/390, no program interpreter), and the
#      probe, run under qemu-s390x, finds the bytes of a word stored high
#      byte first and the cell readers compiled for that order (else a run
#      of the tests below proves nothing about byte order)
#   3. every test of the build: the core, bot, game, property, soak and
#      speed tests, and the engine's tests of tests/uci, the engine started
#      through qemu-s390x: its pipe session (the table of bad input, its
#      arguments, its banner on a terminal), whole games against stockfish
#      and through polyglot refereed by a separate Stockfish, and engines
#      started at once
# The tests that the native build has and this one leaves out are listed in
# docs/testing.md.
# Prints a line per step, the last one the stage's summary; exits non-zero
# on any failure.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
PRESET=linux-s390x
BUILD=build/$PRESET
start=$SECONDS

# fail WHAT [LOG]: the stage's last line says what failed, after the log's end.
fail() {
    [ -n "${2:-}" ] && tail -n 30 "$2"
    echo "big-endian: FAILED: $1"
    exit 1
}

# What the build and the run need, by the Debian package of each
# (scripts/install-deps.sh test installs them all).
missing=()
command -v clang++ >/dev/null || missing+=("clang++ (clang)")
command -v s390x-linux-gnu-ld >/dev/null || missing+=("s390x-linux-gnu-ld (binutils-s390x-linux-gnu)")
compgen -G "/usr/lib/gcc-cross/s390x-linux-gnu/*/libstdc++.a" >/dev/null ||
    missing+=("the s390x libstdc++ (libstdc++-12-dev-s390x-cross)")
command -v qemu-s390x >/dev/null || missing+=("qemu-s390x (qemu-user)")
command -v stockfish >/dev/null || [ -x /usr/games/stockfish ] || missing+=("stockfish")
command -v polyglot >/dev/null || [ -x /usr/games/polyglot ] || missing+=("polyglot")
[ ${#missing[@]} -eq 0 ] || fail "missing: $(printf '%s, ' "${missing[@]}" | sed 's/, $//') (run scripts/install-deps.sh test)"

mkdir -p "$BUILD"
{ cmake --preset $PRESET && cmake --build --preset $PRESET -j "$JOBS"; } >"$BUILD/stage-build.log" 2>&1 ||
    fail "the build (see $BUILD/stage-build.log)" "$BUILD/stage-build.log"
echo "built in $((SECONDS - start)) s"

# The ground.
engine=$BUILD/engine/velkaris-engine
probe=$BUILD/tests/big-endian/velkaris_byte_order_probe
# elf PROGRAM: its class, byte order and machine, and whether it asks for a
# program interpreter (a dynamically linked one does), as readelf reads them.
elf() {
    local header
    header=$(s390x-linux-gnu-readelf -h "$1" 2>&1) || { echo "not an ELF file"; return; }
    sed -nE 's/^ *(Class|Data|Machine): *//p' <<<"$header" | paste -sd '|' | sed 's/|/, /g'
    s390x-linux-gnu-readelf -l "$1" | grep -q 'Requesting program interpreter' && echo ", dynamically linked"
}
want="ELF64, 2's complement, big endian, IBM S/390"
for program in "$engine" "$probe"; do
    kind=$(elf "$program" | paste -sd '' -)
    [ "$kind" = "$want" ] || fail "$program is not a static s390x program: $kind"
done
echo "programs: $kind, static"
seen=$(qemu-s390x "$probe" 2>&1)
[ "$seen" = "big-endian big-endian" ] ||
    fail "the probe under qemu-s390x says '$seen' (the machine's byte order, the readers'), not 'big-endian big-endian'"
echo "under qemu-s390x a word is stored high byte first, and the cell readers read it so"

# Every test, limited and judged as test.sh's own stages are
# (scripts/ctest-run.sh: a skip or no test at all fails as a failure does).
. scripts/ctest-run.sh
log=$BUILD/ctest.log
status=0
ctest_run $PRESET "$log" || status=1
echo "stage time $((SECONDS - start)) s"
echo "big-endian (s390x under qemu-s390x): $(cat "$log.verdict")"
exit $status
