#!/usr/bin/env bash
# needs.sh TOOL... -- COMMAND [ARG...]: runs COMMAND when every TOOL (a path,
# or a name looked up on PATH) is there; otherwise prints which one is missing
# and exits 77, which CTest counts as a skip (the tests' SKIP_RETURN_CODE).
# So a build without the other programs (a package's build root) skips what
# needs them, with the reason, while scripts/test.sh, which fails on any
# skip, still sees it. COMMAND's own status is the test's (77 included, for
# a test that finds at run time that it cannot check what it is for).
# Under VELKARIS_STRICT=1 (the test presets that scripts/test.sh runs) a
# missing TOOL fails the test instead (status 1), so that CTest's own
# status fails it; COMMAND then fails its own skips (uci_pipe.py, the
# install test) under the same switch.
set -uo pipefail
tools=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  tools+=("$1")
  shift
done
[ $# -ge 2 ] || { echo "usage: needs.sh TOOL... -- COMMAND [ARG...]" >&2; exit 2; }
shift
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ "${VELKARIS_STRICT:-}" = 1 ]; then
      echo "FAILED: needs ${tool##*/}, which is not installed (scripts/install-deps.sh test installs it); VELKARIS_STRICT=1 fails a skip"
      exit 1
    fi
    echo "SKIPPED: needs ${tool##*/}, which is not installed (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done
exec "$@"
