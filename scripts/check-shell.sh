#!/usr/bin/env bash
# check-shell.sh: shellcheck over the project's shell scripts, every *.sh
# file and the scripts without the suffix in scripts/, tests/ and .ci/ (by
# their first line), build trees (build/, a package's obj-*/) and debian/
# left out. Its warnings and errors fail, naming the file and line; its
# notes on style are left to the author. Without shellcheck it fails,
# saying so, rather than leaving the scripts unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v shellcheck >/dev/null; then
  echo "check-shell.sh: shellcheck is not installed (Debian's package shellcheck; scripts/install-deps.sh test installs it)"
  exit 1
fi
mapfile -t files < <({
  find . \( -path ./build -o -path './obj-*' -o -path ./debian -o -path ./dist -o -path ./.git \) -prune -o \
    -type f -name '*.sh' -print
  find scripts tests .ci -type f ! -name '*.sh' -exec awk 'FNR == 1 && /^#!.*[\/ ](ba)?sh( |$)/ { print FILENAME } { nextfile }' {} +
} 2>/dev/null | sed 's|^\./||' | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "check-shell.sh: found no shell script"; exit 1; }
if ! shellcheck --severity=warning --format=gcc "${files[@]}"; then
  echo "shellcheck: the lines above (fix them, or add a directive that says why not)"
  exit 1
fi
echo "${#files[@]} shell scripts pass shellcheck"
