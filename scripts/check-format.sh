#!/usr/bin/env bash
# check-format.sh: fails, naming the files, when a C++ source of the project
# differs from what the house .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(find core bot game ui engine tools reference tests bench -name '*.cpp' -o -name '*.h' | sort)
# shellcheck disable=SC2086
bad=$(clang-format --dry-run $files 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "not formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "$(wc -w <<<"$files") sources formatted"
