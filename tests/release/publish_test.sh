#!/usr/bin/env bash
# publish_test.sh: scripts/release-publish.sh, the last step of release.sh,
# on a dist folder that already holds a clean release, an older one and a
# file of the user's: a -dirty release made beside them replaces only its
# own two zips, and SHA256SUMS keeps every other zip's line, drops those of
# zips no longer there, and checks.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
publish=$PWD/scripts/release-publish.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaris-publish.XXXXXX")
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

dist=$work/dist new=$work/new
mkdir -p "$dist" "$new"
for arch in x64 x86; do
  echo "clean $arch" >"$dist/velkaris-0.0.2-windows-$arch.zip"
  echo "old $arch" >"$dist/velkaris-0.0.1-windows-$arch.zip"
  echo "dirty $arch, first" >"$new/velkaris-0.0.2-dirty-windows-$arch.zip"
done
echo "the user's own" >"$dist/notes.txt"
(cd "$dist" && sha256sum velkaris-0.0.2-windows-*.zip velkaris-0.0.1-windows-*.zip >SHA256SUMS)
rm "$dist/velkaris-0.0.1-windows-x86.zip"
before=$(cd "$dist" && sha256sum velkaris-0.0.2-windows-*.zip velkaris-0.0.1-windows-x64.zip notes.txt)

# sums: the names SHA256SUMS lists, in its order.
sums() { sed 's/^[0-9a-f]*  //' "$dist/SHA256SUMS" | paste -sd ' ' -; }
for round in first second; do
  [ $round = second ] && for arch in x64 x86; do echo "dirty $arch, second" >"$new/velkaris-0.0.2-dirty-windows-$arch.zip"; done
  "$publish" "$dist" "$new"/velkaris-0.0.2-dirty-windows-x64.zip "$new"/velkaris-0.0.2-dirty-windows-x86.zip ||
    fail "$round release: release-publish.sh ended with status $?"
  after=$(cd "$dist" && sha256sum velkaris-0.0.2-windows-*.zip velkaris-0.0.1-windows-x64.zip notes.txt 2>&1)
  [ "$after" = "$before" ] || fail "$round release: the files already there changed or went:
$after"
  for arch in x64 x86; do
    cmp -s "$new/velkaris-0.0.2-dirty-windows-$arch.zip" "$dist/velkaris-0.0.2-dirty-windows-$arch.zip" ||
      fail "$round release: dist's velkaris-0.0.2-dirty-windows-$arch.zip is not the one made"
  done
  listed=$(sums)
  [ "$listed" = "velkaris-0.0.1-windows-x64.zip velkaris-0.0.2-dirty-windows-x64.zip velkaris-0.0.2-dirty-windows-x86.zip velkaris-0.0.2-windows-x64.zip velkaris-0.0.2-windows-x86.zip" ] ||
    fail "$round release: SHA256SUMS lists [$listed]"
  (cd "$dist" && sha256sum -c --quiet SHA256SUMS) || fail "$round release: SHA256SUMS does not check"
  left=$(cd "$dist" && ls -A | paste -sd ' ' -)
  [ "$left" = "SHA256SUMS notes.txt velkaris-0.0.1-windows-x64.zip velkaris-0.0.2-dirty-windows-x64.zip velkaris-0.0.2-dirty-windows-x86.zip velkaris-0.0.2-windows-x64.zip velkaris-0.0.2-windows-x86.zip" ] ||
    fail "$round release: dist holds [$left]"
done

# A zip already there that no longer matches its line is not hidden.
echo "damaged" >"$dist/velkaris-0.0.2-windows-x86.zip"
"$publish" "$dist" "$new"/velkaris-0.0.2-dirty-windows-x64.zip >/dev/null 2>&1 &&
  fail "a damaged zip in dist went unnoticed"

[ $fails -eq 0 ] || exit 1
echo "a -dirty release published twice beside a clean one, an older one and a file of the user's: only its two zips replaced, SHA256SUMS keeping the others' lines and dropping the line of a zip gone; a damaged zip already there fails the check"
