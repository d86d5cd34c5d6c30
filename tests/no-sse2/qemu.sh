#!/usr/bin/env bash
# qemu.sh PROGRAM [ARG...]: runs a 32-bit x86 Linux program under qemu-i386
# as the processor model named by VELKARIS_QEMU_CPU. There is no default:
# without a model QEMU emulates one that has every instruction set, and a run
# meant to prove that no SSE is used would prove nothing.
set -euo pipefail
: "${VELKARIS_QEMU_CPU:?qemu.sh needs VELKARIS_QEMU_CPU, the processor model to emulate (pentium2, pentium3)}"
exec qemu-i386 -cpu "$VELKARIS_QEMU_CPU" "$@"
