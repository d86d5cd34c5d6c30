#!/usr/bin/env bash
# run.sh: the no-sse2 stage. The native tests built for 32-bit Linux with the
# code generation of the MinGW i686 program (preset linux-i686), run under
# qemu-i386 as a Pentium II, a processor without SSE or SSE2 on which QEMU
# stops every SSE instruction with SIGILL:
#   1. the build, and its code generation against the MinGW i686 compiler's
#      defaults (architecture, tuning, x87 maths, no MMX or SSE)
#   2. the ground: as a Pentium II, one SSE2 instruction and one POPCNT must
#      die with SIGILL and CPUID must report neither; as a Pentium III, CPUID
#      must report SSE but not SSE2 (else the choice run below proves nothing)
#   3. every test of the build as a Pentium II, the engine's pipe session
#      (uci.pipe: tests/uci/uci_pipe.py with the engine under qemu.sh) among
#      them
#   4. the run-time choice's own test (RunTimeChoice.*) as a Pentium III,
#      which reports SSE (EDX bit 25) and not SSE2 (bit 26): a check of the
#      wrong bit chooses SSE2 there, and QEMU 7.2 runs SSE2 on that model
#      without a word, so only the test's comparison can see it
# Each run is told what its processor has (VELKARIS_CPU_HAS), from the
# models' definitions, not from the emulator. Prints a line per step, the
# last one the stage's summary; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
PRESET="linux-i686"
BUILD=build/$PRESET
QEMU=tests/no-sse2/qemu.sh
start=$SECONDS

# fail WHAT [LOG]: the stage's last line says what failed, after the log's end.
fail() {
    [ -n "${2:-}" ] && tail -n 30 "$2"
    echo "no-sse2: FAILED: $1"
    exit 1
}

mkdir -p "$BUILD"
{ cmake --preset $PRESET && cmake --build --preset $PRESET -j "$JOBS"; } >"$BUILD/stage-build.log" 2>&1 ||
    fail "the build (see $BUILD/stage-build.log)" "$BUILD/stage-build.log"
echo "built in $((SECONDS - start)) s"

# codegen COMPILER [FLAG...]: the code generation settings that decide which
# instructions may appear (pentiumpro is GCC's other name for i686).
codegen() {
    "$@" -Q --help=target 2>/dev/null |
        awk '$1 ~ /^-m(arch|tune|fpmath)=$/ || $1 ~ /^-m(80387|mmx|3dnow|sse|sse2|sse3|ssse3|sse4\.1|sse4\.2|popcnt|avx|avx2)$/ { print $1, $2 }' |
        sed 's/pentiumpro$/i686/'
    echo | "$@" -dM -E -x c++ - | grep -E '__(SSE|MMX|AVX|POPCNT|3dNOW|i[3-6]86|pentium|tune_)|__FLT_EVAL_METHOD__ ' | sort
}
read -r -a flags <<<"$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$BUILD/CMakeCache.txt")"
mingw=$(codegen i686-w64-mingw32-g++-posix)
linux=$(codegen g++ "${flags[@]}")
if [ "$mingw" != "$linux" ]; then
    diff <(echo "$mingw") <(echo "$linux") | sed 's/^/   /'
    fail "g++ ${flags[*]} does not generate code as i686-w64-mingw32-g++-posix does (< MinGW, > Linux)"
fi
echo "code generation as the MinGW i686 compiler's: g++ ${flags[*]} ($(grep -E '^-m(arch|tune|fpmath)=' <<<"$linux" | sed 's/= /=/' | paste -sd ' '))"

# The ground. "probe X" exits 132 (128 + SIGILL) when the processor refuses X.
probe=$BUILD/tests/no-sse2/velkaris_cpu_probe
for insn in sse2 popcnt; do
    # (the braces keep the shell's own "Illegal instruction" out of the log)
    { VELKARIS_QEMU_CPU=pentium2 $QEMU "$probe" $insn >/dev/null 2>&1; } 2>/dev/null
    rc=$?
    [ $rc -eq 132 ] || fail "one $insn instruction under qemu-i386 -cpu pentium2 ended with status $rc, not SIGILL: the model runs it, and a run there would not show it"
done
echo "pentium2 stops SSE2 and POPCNT with SIGILL"
# cpuid_is MODEL WANT: CPUID leaf 1 under MODEL reports exactly WANT.
cpuid_is() {
    local got
    got=$(VELKARIS_QEMU_CPU=$1 $QEMU "$probe" cpuid 2>&1)
    [ "${got%% edx=*}" = "$2" ] || fail "CPUID under qemu-i386 -cpu $1 says '$got', not '$2'"
    echo "$1 CPUID: $got"
}
cpuid_is pentium2 "sse=0 sse2=0 popcnt=0"
cpuid_is pentium3 "sse=1 sse2=0 popcnt=0"

. scripts/ctest-run.sh  # ctest_run: CTest limited and judged as test.sh's stages are
# run_tests MODEL HAS LOG [CTEST ARG...]: CTest as MODEL, told that it has HAS
# (scripts/ctest-run.sh); its verdict is left in LOG.verdict.
run_tests() {
    local model=$1 has=$2 log=$3
    shift 3
    VELKARIS_QEMU_CPU=$model VELKARIS_CPU_HAS=$has ctest_run $PRESET "$log" "$@"
}
# outcome LOG: the verdict of the run that LOG holds.
outcome() { cat "$1.verdict"; }
# What the two models have of SSE2 and POPCNT, as the processors they stand
# for had: none (the Pentium II has MMX, the Pentium III SSE as well).
status=0
run_tests pentium2 none "$BUILD/ctest-pentium2.log" || status=1
run_tests pentium3 none "$BUILD/ctest-pentium3.log" -R '^RunTimeChoice\.' || status=1
echo "stage time $((SECONDS - start)) s"
echo "no-sse2 (qemu-i386 -cpu pentium2): $(outcome "$BUILD/ctest-pentium2.log"); the choice under -cpu pentium3: $(outcome "$BUILD/ctest-pentium3.log")"
exit $status
