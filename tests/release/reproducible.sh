#!/usr/bin/env bash
# reproducible.sh [E2E_BUILD]: the release made twice, in two different
# folders (different $TMPDIR, so different source and build paths) a few
# seconds apart, must give byte-identical programs and zips. Also checks
# what a user gets: the two zips with velkaris.exe, velkaris-engine.exe,
# README.txt and LICENSE.txt in them in that order, the checksums, README.txt
# (UTF-8 with a byte order mark, CRLF line ends, the version of project(),
# the two web addresses, the engine and the licence), LICENSE.txt (the
# repository's LICENSE with CRLF line ends), and both programs stripped,
# without a time stamp or a build path. Each unpacked engine then plays a
# refereed game against Stockfish under Wine, in a Wine prefix of this
# check's own; with E2E_BUILD (a mingw-x64 build folder holding the
# end-to-end driver and recorder, which must be there), both unpacked games
# pass the end-to-end tests under Wine, their online buttons opening exactly
# the two addresses the release was built with; without it the summary says
# that they did not run. Those addresses are two real servers other than the
# build's defaults, so that a release.sh that drops either is caught.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
e2e_build=${1:-}
for f in velkaris_e2e.exe velkaris_e2e_recorder.exe; do
  [ -z "$e2e_build" ] || [ -f "$e2e_build/tests/e2e/$f" ] ||
    { echo "release: FAILED: no $e2e_build/tests/e2e/$f for the end-to-end run (build its preset first)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaris-repro.XXXXXX")
# The unpacked engines run in a Wine prefix of this check's own (in no build
# tree, they would get one per user, shared with every other check run by
# that user); the server held for them ends with the check.
wineprefix=$work/wine-prefix
trap 'VELKARIS_WINEPREFIX=$wineprefix scripts/wine-run.sh --release >/dev/null 2>&1; rm -rf "$work"' EXIT
fail=0
first=""  # the first problem, named by the summary
problem() { echo "reproducible: $*"; [ -n "$first" ] || first=$*; fail=1; }

# The web addresses built in: two real chess servers, neither of them a
# default of the build (cmake/WebAddresses.cmake), as a distributor gives
# them to release.sh. The release build refuses placeholder hosts.
export VELKARIS_URL_RU=https://www.chess.com VELKARIS_URL_EU=http://www.freechess.org

# Two places that differ in name and in length.
mkdir -p "$work/first" "$work/second/folder-with-a-longer-name"
release() {
  local tmp=$1 out=$2 log=$3
  TMPDIR=$tmp ./scripts/release.sh --allow-dirty --out "$out" >"$log" 2>&1 ||
    { cat "$log"; echo "reproducible: release.sh failed (TMPDIR=$tmp)"; echo "release: FAILED (release.sh)"; exit 1; }
}
release "$work/first" "$work/out1" "$work/release1.log"
# Past a whole second of the PE time stamp and the two seconds of a zip time.
sleep 3
release "$work/second/folder-with-a-longer-name" "$work/out2" "$work/release2.log"
built=$(sed -n 's/^   web addresses: RU \(.*\), EU \(.*\)$/\1 \2/p' "$work/release1.log")
[ "$built" = "$VELKARIS_URL_RU $VELKARIS_URL_EU" ] ||
  problem "release.sh built in [$built], expected [$VELKARIS_URL_RU $VELKARIS_URL_EU]"

version=$(cmake -P cmake/Version.cmake) || problem "cmake -P cmake/Version.cmake fails"
[ -n "$(git status --porcelain --untracked-files=no)" ] && version=$version-dirty
zips=("velkaris-$version-windows-x64.zip" "velkaris-$version-windows-x86.zip")
# velkaris-cli of the native build, when there is one, gives the same version.
cli=build/debug/tools/velkaris-cli
if [ -x "$cli" ]; then
  [ "$("$cli" --version)" = "velkaris-cli ${version%-dirty}" ] || problem "$cli --version says '$("$cli" --version)', expected ${version%-dirty}"
fi
listed=$(cd "$work/out1" && ls)
expected=$(printf '%s\n' SHA256SUMS "${zips[@]}" | sort)
[ "$listed" = "$expected" ] || problem "release.sh wrote [$(echo $listed)], expected [$(echo $expected)]"
(cd "$work/out1" && sha256sum -c --quiet SHA256SUMS) || problem "sha256sum -c SHA256SUMS fails"

for f in "${zips[@]}" SHA256SUMS; do
  [ -f "$work/out1/$f" ] || continue
  cmp "$work/out1/$f" "$work/out2/$f" || problem "$f differs between the two builds"
done

for z in "${zips[@]}"; do
  arch=${z%.zip}
  arch=${arch##*-}
  [ -f "$work/out1/$z" ] || continue
  for n in 1 2; do
    mkdir -p "$work/unpacked$n/$arch"
    unzip -q "$work/out$n/$z" -d "$work/unpacked$n/$arch" || problem "$z does not unpack"
  done
  readme=$work/unpacked1/$arch/README.txt
  entries=$(unzip -Z1 "$work/out1/$z" | tr '\n' ' ')
  [ "$entries" = "velkaris.exe velkaris-engine.exe README.txt LICENSE.txt " ] ||
    problem "$z holds [$entries], expected [velkaris.exe velkaris-engine.exe README.txt LICENSE.txt ]"
  case $arch in x64) objdump=x86_64-w64-mingw32-objdump ;; x86) objdump=i686-w64-mingw32-objdump ;; esac
  for name in velkaris.exe velkaris-engine.exe; do
    exe=$work/unpacked1/$arch/$name
    [ -f "$exe" ] || continue
    cmp "$exe" "$work/unpacked2/$arch/$name" || problem "$arch: $name differs between the two builds"
    if strings -a "$exe" | grep -E "$work|/tmp/|/work/|/home/|/root/"; then problem "$arch: build paths in $name"; fi
    flags=$("$objdump" -f "$exe" | sed -n 's/.*flags 0x[0-9a-f]*:\s*//p; /^[A-Z_, ]*$/p' | tr -d '\n')
    case $flags in *HAS_SYMS* | *HAS_DEBUG* | *HAS_LOCALS*) problem "$arch: $name is not stripped ($flags)" ;; esac
    "$objdump" -h "$exe" | grep -q "\.debug" && problem "$arch: $name has debug sections"
    stamp=$(TZ=UTC "$objdump" -p "$exe" | sed -n 's/^Time\/Date\s*//p')
    [ "$(TZ=UTC date -d "$stamp" +%s 2>/dev/null)" = 0 ] || problem "$arch: $name has the time stamp '$stamp' in its PE header"
  done

  [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || problem "$arch: README.txt does not start with a byte order mark"
  iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || problem "$arch: README.txt is not UTF-8"
  licence=$work/unpacked1/$arch/LICENSE.txt
  for text in "$readme" "$licence"; do
    bare=$(grep -c $'[^\r]$\|^$' "$text")
    [ "$bare" -eq 0 ] || problem "$arch: ${text##*/} has $bare lines not ended by CRLF"
  done
  tr -d '\r' <"$licence" | cmp -s - LICENSE || problem "$arch: LICENSE.txt is not LICENSE with CRLF line ends"
  for text in "Velkaris $version" "RU: $VELKARIS_URL_RU" "EU: $VELKARIS_URL_EU" "${zips[@]}" "$(git rev-parse HEAD)" "English" "velkaris-engine.exe" "Level" "Seed" "LICENSE.txt" "MIT"; do
    grep -qF -- "$text" "$readme" || problem "$arch: README.txt does not name '$text'"
  done
done
same="two builds of $(git rev-parse --short HEAD) in two folders 3 s apart are byte-identical"
[ $fail -eq 0 ] && echo "reproducible: $same: $(cd "$work/out1" && sha256sum "${zips[@]}" | cut -c1-16 | tr '\n' ' ')"

# Each unpacked engine, as a chess program starts it: refereed games as
# Black against Stockfish at levels 0 and 2, and the pipe test's bytes and
# arguments.
engines=""
# Their prefix is made first (a start that waited for it would miss the
# games' handshake timeout), under a server held until the check ends.
if [ $fail -eq 0 ] && ! VELKARIS_WINEPREFIX=$wineprefix scripts/wine-run.sh --hold >"$work/wine.log" 2>&1; then
  cat "$work/wine.log"
  problem "no Wine prefix and server for the unpacked engines in $wineprefix"
fi
if [ $fail -eq 0 ]; then
  for arch in x64 x86; do
    engine=$work/unpacked1/$arch/velkaris-engine.exe log=$work/engine-$arch.log
    if VELKARIS_WINEPREFIX=$wineprefix python3 tests/uci/uci_games.py stockfish-black --games 2 -- \
      scripts/wine-run.sh "$engine" >"$log" 2>&1 &&
      VELKARIS_WINEPREFIX=$wineprefix python3 tests/uci/uci_pipe.py --program "${version%-dirty}" -- \
        scripts/wine-run.sh "$engine" >>"$log" 2>&1; then
      games=$(sed -n 's/^game [0-9]*: engine \(level [0-9]\).*stockfish: \(.*\), [0-9.]* s$/\1 \2/p' "$log" | paste -sd';' | sed 's/;/; /g')
      echo "reproducible: the unpacked windows-$arch engine plays refereed games ($games) and passes the pipe test"
      engines="$engines, $arch engine games $games"
    else
      tail -n 30 "$log"
      problem "the unpacked windows-$arch engine fails its game or the pipe test"
    fi
  done
fi

e2e=""
[ -n "$e2e_build" ] || e2e=", no end-to-end run (no E2E_BUILD given)"
if [ -n "$e2e_build" ] && [ $fail -eq 0 ]; then
  for arch in x64 x86; do
    log=$work/e2e-$arch.log
    # The driver expects the release's addresses, not those it was built with.
    if VELKARIS_E2E_URL_RU=$VELKARIS_URL_RU VELKARIS_E2E_URL_EU=$VELKARIS_URL_EU tests/e2e/run.sh \
      "$e2e_build/tests/e2e/velkaris_e2e.exe" "$work/unpacked1/$arch/velkaris.exe" \
      "$e2e_build/tests/e2e/velkaris_e2e_recorder.exe" "$work/e2e-artifacts-$arch" >"$log" 2>&1; then
      passed=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \(.*\)\.$/\1 passed/p')
      opened=$(tr -d '\r' <"$log" | sed -n 's/^the online buttons opened: //p')
      [ "$opened" = "$VELKARIS_URL_RU $VELKARIS_URL_EU" ] ||
        problem "the unpacked windows-$arch program's online buttons opened [$opened], expected [$VELKARIS_URL_RU $VELKARIS_URL_EU]"
      echo "reproducible: the unpacked windows-$arch program passes the end-to-end tests: $passed; its online buttons opened $opened"
      e2e="$e2e, $arch e2e $passed (the online buttons opened $opened)"
    else
      tail -n 30 "$log"
      problem "the unpacked windows-$arch program fails the end-to-end tests"
    fi
  done
fi
# The last line is the summary.
if [ $fail -eq 0 ]; then
  echo "release $version: $same$engines$e2e"
else
  echo "release $version: FAILED: $first"
fi
exit $fail
