#!/usr/bin/env bash
# ground.sh ENGINE PROBE: the ground of the big-endian stage, a test that
# every other test of the linux-s390x build requires (the fixture
# velkaris.ground): ENGINE and PROBE are static s390x programs (64-bit ELF,
# big endian, IBM S/390, no program interpreter), and the probe, run under
# qemu-s390x, finds the bytes of a word stored high byte first and the cell
# readers compiled for that order (else a run of the tests proves nothing
# about byte order). Its last line is its verdict.
set -uo pipefail
fail() { echo "verdict: FAILED: $*"; exit 1; }
# elf PROGRAM: its class, byte order and machine, and whether it asks for a
# program interpreter (a dynamically linked one does), as readelf reads them.
elf() {
  local header
  header=$(s390x-linux-gnu-readelf -h "$1" 2>&1) || { echo "not an ELF file"; return; }
  sed -nE 's/^ *(Class|Data|Machine): *//p' <<<"$header" | paste -sd '|' | sed 's/|/, /g'
  s390x-linux-gnu-readelf -l "$1" | grep -q 'Requesting program interpreter' && echo ", dynamically linked"
}
want="ELF64, 2's complement, big endian, IBM S/390"
for program in "$1" "$2"; do
  kind=$(elf "$program" | paste -sd '' -)
  [ "$kind" = "$want" ] || fail "$program is not a static s390x program: $kind"
done
echo "programs: $kind, static"
seen=$(qemu-s390x "$2" 2>&1)
[ "$seen" = "big-endian big-endian" ] ||
  fail "the probe under qemu-s390x says '$seen' (the machine's byte order, the readers'), not 'big-endian big-endian'"
echo "verdict: static s390x programs; under qemu-s390x a word is stored high byte first, and the cell readers read it so"
