#!/usr/bin/env bash
# check-imports.sh [--console] OBJDUMP EXE: checks that a Windows program runs
# on a bare Windows 7: a GUI program marked for 6.1, without resources,
# importing only system DLLs that every Windows 7 has (no libstdc++, libgcc
# or winpthread DLL, no UCRT forwarders) and none of the functions that
# Windows 7 lacks which the MinGW runtime is known to reach for. With
# --console: a console program (the UCI engine) that imports from KERNEL32
# and msvcrt alone.
set -euo pipefail
subsystem="Windows GUI" allowed="kernel32.dll user32.dll gdi32.dll shell32.dll msvcrt.dll"
if [ "${1:-}" = --console ]; then
  subsystem="Windows CUI" allowed="kernel32.dll msvcrt.dll"
  shift
fi
objdump=$1 exe=$2
dump=$("$objdump" -p "$exe")
fail=0
problem() { echo "$exe: $*"; fail=1; }

field() { awk -v k="$1" '$1 == k { print $2; exit }' <<<"$dump"; }
[ "$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)" = "6.1" ] ||
  problem "subsystem version $(field MajorSubsystemVersion).$(field MinorSubsystemVersion), expected 6.1"
[ "$(field MajorOSystemVersion).$(field MinorOSystemVersion)" = "6.1" ] ||
  problem "OS version $(field MajorOSystemVersion).$(field MinorOSystemVersion), expected 6.1"
grep -q "^Subsystem.*($subsystem)" <<<"$dump" || problem "not a $subsystem program"
grep -Eq "^Entry 2 0+ 0+ Resource Directory" <<<"$dump" || problem "carries resources"

dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
[ -n "$dlls" ] || problem "no import table found"
for dll in $dlls; do
  case " $allowed " in
    *" ${dll,,} "*) ;;
    *) problem "imports $dll, which is not a Windows 7 system DLL it may use" ;;
  esac
done

# Functions of Windows 8 and later (kernel32) that runtimes pull in.
newer="GetSystemTimePreciseAsFileTime WaitOnAddress WakeByAddressSingle WakeByAddressAll
  GetCurrentThreadStackLimits SetThreadDescription GetThreadDescription CreateFile2
  InitializeSynchronizationBarrier EnterSynchronizationBarrier DeleteSynchronizationBarrier
  PrefetchVirtualMemory GetOverlappedResultEx CreateFileMappingFromApp MapViewOfFileFromApp
  VirtualAllocFromApp GetSystemFirmwareTable AddDllDirectory SetDefaultDllDirectories
  RemoveDllDirectory QueryUnbiasedInterruptTimePrecise GetPackageFamilyName"
imported=$(awk '/^The Import Tables/ { on = 1; next } /^The / { on = 0 }
  on && /^\t[0-9a-f]+\t/ && NF >= 3 { print $3 }' <<<"$dump")
for f in $newer; do
  grep -qx "$f" <<<"$imported" && problem "imports $f, which Windows 7 lacks"
done
[ $fail -eq 0 ] && echo "$exe: $subsystem, Windows 6.1, no resources; imports $(echo $dlls | tr '\n' ' ')($(wc -l <<<"$imported") functions)"
exit $fail
