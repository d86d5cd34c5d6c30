#!/usr/bin/env bash
# check-format.sh: fails, naming the files, when a C++ source of the project
# differs from what the house .clang-format makes of it. Without
# clang-format it fails, saying so, rather than leaving the sources
# unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format.sh: clang-format is not installed (Debian's package clang-format; scripts/install-deps.sh test installs it)"
  exit 1
fi
files=$(find core bot game ui engine tools reference tests bench -name '*.cpp' -o -name '*.h' | sort)
# shellcheck disable=SC2086
if ! out=$(clang-format --dry-run $files 2>&1); then
  echo "check-format.sh: clang-format failed:"
  echo "$out"
  exit 1
fi
bad=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning.*/\1/p' <<<"$out" | sort -u)
if [ -n "$bad" ]; then
  echo "not formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "$(wc -w <<<"$files") sources formatted"
