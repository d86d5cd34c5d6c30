#!/usr/bin/env bash
# release.sh [--allow-dirty] [--out DIR]: makes the release of the current
# commit: dist/velkaris-<version>-windows-x64.zip and -x86.zip, each holding
# velkaris.exe (the game), velkaris-engine.exe (its bot as a UCI engine for
# chess programs), README.txt and LICENSE.txt, and their lines in
# dist/SHA256SUMS. Other files in dist/ are kept (scripts/release-publish.sh).
#
# The programs are built from the committed files alone (git archive into a
# temporary folder, so nothing untracked gets in), with the presets dist-x64
# and dist-x86 (VELKARIS_RELEASE: no PE time stamp, no build folders in the
# binary, stripped). The zip entries get the commit's time, fixed
# permissions and a fixed order, so one commit always gives the same bytes.
#
# A tree with uncommitted changes to tracked files is refused; with
# --allow-dirty its tracked files are built as they are now and the names
# say so: velkaris-<version>-dirty-windows-x64.zip.
#
# The web addresses built in are $VELKARIS_URL_RU and $VELKARIS_URL_EU when
# set (the build's defaults otherwise); README.txt names them. The build
# refuses placeholder hosts (example.org and the like) for a release.
# The version is the one cmake/Version.cmake reads from project().
# $JOBS sets the build's parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

out=$ROOT/dist allow_dirty=0
while [ $# -gt 0 ]; do
  case $1 in
  --allow-dirty) allow_dirty=1 ;;
  --out)
    [ $# -ge 2 ] || { echo "release.sh: --out needs a folder" >&2; exit 2; }
    out=$2
    shift
    ;;
  *) echo "release.sh: unknown argument '$1' (usage: release.sh [--allow-dirty] [--out DIR])" >&2; exit 2 ;;
  esac
  shift
done

git rev-parse --verify -q HEAD >/dev/null || { echo "release.sh: not in a git checkout with a commit" >&2; exit 1; }
commit=$(git rev-parse HEAD)
# Every file of the release gets the commit's time.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
tree=$commit suffix=""
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  if [ $allow_dirty -eq 0 ]; then
    echo "release.sh: the tree has uncommitted changes (git status); commit them, or use --allow-dirty for a release named -dirty" >&2
    exit 1
  fi
  # A commit object of the tracked files as they are now, made without
  # touching the index, the stash list or the working tree.
  tree=$(git stash create)
  suffix=-dirty
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaris-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
git archive --format=tar "$tree" | tar -x -C "$work/src"

urls=()
[ -n "${VELKARIS_URL_RU:-}" ] && urls+=("-DVELKARIS_URL_RU=$VELKARIS_URL_RU")
[ -n "${VELKARIS_URL_EU:-}" ] && urls+=("-DVELKARIS_URL_EU=$VELKARIS_URL_EU")

version=$(cmake -P "$work/src/cmake/Version.cmake")$suffix
for arch in x64 x86; do
  echo "== velkaris.exe and velkaris-engine.exe for windows-$arch"
  log=$work/build-$arch.log
  if ! (cd "$work/src" &&
    cmake --preset "dist-$arch" -DVELKARIS_RELEASE_SUFFIX="$suffix" -DVELKARIS_SOURCE_COMMIT="$commit$suffix" "${urls[@]}" &&
    cmake --build --preset "dist-$arch" -j "$JOBS") >"$log" 2>&1; then
    # A refused setting (a placeholder web address, say): CMake's message
    # alone; a failed compile: the end of the log.
    if grep -q '^CMake Error' "$log"; then
      sed -n '/^CMake Error/,/^Call Stack/{/^Call Stack/!p}' "$log"
    else
      tail -n 40 "$log"
    fi
    echo "release.sh: the windows-$arch build failed" >&2
    exit 1
  fi
  build=$work/src/build/dist-$arch
  game=$build/ui/velkaris.exe engine=$build/engine/velkaris-engine.exe

  # No build folder (nor any other absolute path of this machine) inside.
  for exe in "$game" "$engine"; do
    if strings -a "$exe" | grep -E "$work|/tmp/|/work/|/home/|/root/|/build/"; then
      echo "release.sh: windows-$arch $(basename "$exe") holds the build paths above" >&2
      exit 1
    fi
  done
  case $arch in x64) objdump=x86_64-w64-mingw32-objdump ;; x86) objdump=i686-w64-mingw32-objdump ;; esac
  tests/e2e/check-imports.sh "$objdump" "$game" >/dev/null || exit 1
  tests/e2e/check-imports.sh --console "$objdump" "$engine" >/dev/null || exit 1

  stage=$work/zip-$arch
  mkdir "$stage"
  # The zip's entries, in this order: the game, the engine, README.txt,
  # LICENSE.txt.
  files=("$game" "$engine" "$build/README.txt" "$build/LICENSE.txt")
  names=("${files[@]##*/}")
  cp "${files[@]}" "$stage/"
  # -X: no extra fields (Unix owner, extended times); -D: no folder entries.
  # The times are stored as local time, so the time zone is fixed.
  (cd "$stage" && chmod 644 "${names[@]}" && touch -d "@$SOURCE_DATE_EPOCH" "${names[@]}" &&
    TZ=UTC zip -X -D -q -9 "$work/velkaris-$version-windows-$arch.zip" "${names[@]}")
done

# Only this release's two zips are replaced; other releases' zips (a clean
# one beside a -dirty one, say) and every other file in the folder stay,
# and so do their lines in SHA256SUMS.
zips=("velkaris-$version-windows-x64.zip" "velkaris-$version-windows-x86.zip")
scripts/release-publish.sh "$out" "${zips[@]/#/$work/}"

echo "== release $version of $commit in $out"
for arch in x64 x86; do
  printf '   windows-%s: velkaris.exe %s bytes, velkaris-engine.exe %s bytes, zip %s bytes\n' "$arch" \
    "$(stat -c %s "$work/zip-$arch/velkaris.exe")" "$(stat -c %s "$work/zip-$arch/velkaris-engine.exe")" \
    "$(stat -c %s "$out/velkaris-$version-windows-$arch.zip")"
done
# The addresses the buttons open, as the build was configured.
cache=$work/src/build/dist-x64/CMakeCache.txt
printf '   web addresses: RU %s, EU %s\n' "$(sed -n 's/^VELKARIS_URL_RU:STRING=//p' "$cache")" \
  "$(sed -n 's/^VELKARIS_URL_EU:STRING=//p' "$cache")"
sed 's/^/   /' "$out/SHA256SUMS"
