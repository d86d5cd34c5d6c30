#!/usr/bin/env bash
# check-no-counter.sh NM EXE: the game's program holds the bot's search as
# the game plays it, and not the search built with a counter of the
# positions it visits (that one is for the UCI engine and the benchmark).
# The symbols of the unstripped test build tell which were linked in.
set -uo pipefail
nm=$1 exe=$2
symbols=$("$nm" -C "$exe") || { echo "FAIL: $nm could not read $exe"; exit 1; }
if ! grep -q 'botscore::NoCount' <<<"$symbols"; then
  echo "FAIL: $exe holds no search of the game's (botscore::NoCount): nothing to tell by"
  exit 1
fi
if grep 'botscore::Count' <<<"$symbols"; then
  echo "FAIL: $exe holds the counting search above"
  exit 1
fi
echo "$(basename "$exe") holds the game's search and no counter"
