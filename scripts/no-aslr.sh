# shellcheck shell=bash
# no-aslr.sh: sourced first by the scripts that start Wine (wine-run.sh,
# tests/e2e/run.sh, play.sh), with no arguments and before any cd, so that
# "$0" and "$@" are the caller's.
# Wine maps its shared user data at one fixed address in every new process.
# With the address space laid out at random, something else lies there now
# and then, and the program ends at once with status 1; WINEDEBUG=-all hides
# the only message ("failed to map the shared user data"). Measured here:
# about one start in 6,000. So the calling script, and all that it starts, runs
# without that randomisation (setarch -R), where the system allows it.
if ! ((0x$(cat /proc/self/personality 2>/dev/null || echo 0) & 0x40000)) && setarch -R true 2>/dev/null; then
  exec setarch -R bash "$0" "$@"
fi
