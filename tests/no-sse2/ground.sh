#!/usr/bin/env bash
# ground.sh PROBE: the ground of the no-sse2 stage, a test that every other
# test of the linux-i686 build requires (the fixture velkaris.ground). As a
# Pentium II (qemu-i386 -cpu pentium2), one SSE2 instruction and one POPCNT
# must die with SIGILL and CPUID must report neither; as a Pentium III,
# CPUID must report SSE but not SSE2 (else the run of RunTimeChoice.* there
# proves nothing). Its last line is its verdict.
set -uo pipefail
probe=$1
qemu=$(dirname "$0")/qemu.sh
fail() { echo "verdict: FAILED: $*"; exit 1; }
# "probe X" exits 132 (128 + SIGILL) when the processor refuses X.
for insn in sse2 popcnt; do
  # (the braces keep the shell's own "Illegal instruction" out of the log)
  { VELKARIS_QEMU_CPU=pentium2 "$qemu" "$probe" $insn >/dev/null 2>&1; } 2>/dev/null
  rc=$?
  [ $rc -eq 132 ] || fail "one $insn instruction under qemu-i386 -cpu pentium2 ended with status $rc, not SIGILL: the model runs it, and a run there would not show it"
done
echo "pentium2 stops SSE2 and POPCNT with SIGILL"
# cpuid_is MODEL WANT: CPUID leaf 1 under MODEL reports exactly WANT.
cpuid_is() {
  local got
  got=$(VELKARIS_QEMU_CPU=$1 "$qemu" "$probe" cpuid 2>&1)
  [ "${got%% edx=*}" = "$2" ] || fail "CPUID under qemu-i386 -cpu $1 says '$got', not '$2'"
  echo "$1 CPUID: $got"
}
cpuid_is pentium2 "sse=0 sse2=0 popcnt=0"
cpuid_is pentium3 "sse=1 sse2=0 popcnt=0"
echo "verdict: pentium2 refuses SSE2 and POPCNT, pentium3 reports SSE without SSE2"
