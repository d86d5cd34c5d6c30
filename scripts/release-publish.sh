#!/usr/bin/env bash
# release-publish.sh OUT FILE...: puts the files of one release (release.sh's
# zips) into the folder OUT and brings OUT/SHA256SUMS up to date. A file of
# the same name is replaced; every other file in OUT stays as it is, other
# releases' zips included, and so do their lines in SHA256SUMS (those of
# files no longer in OUT are dropped). Each file is copied in under a
# temporary name and then renamed, so OUT never holds half a zip; at the end
# every line of SHA256SUMS must check.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: release-publish.sh OUT FILE..." >&2; exit 2; }
out=$1
shift
mkdir -p "$out"
names=()
for f in "$@"; do
  name=${f##*/}
  cp "$f" "$out/.$name.part"
  mv -f "$out/.$name.part" "$out/$name"
  names+=("$name")
done
sums=$out/SHA256SUMS
{
  # The other files' lines, as long as the file is still there.
  if [ -f "$sums" ]; then
    while IFS= read -r line; do
      file=${line#*  }
      file=${file#\*}
      for name in "${names[@]}"; do [ "$file" = "$name" ] && continue 2; done
      [ -f "$out/$file" ] && printf '%s\n' "$line"
    done <"$sums"
  fi
  (cd "$out" && sha256sum "${names[@]}")
} | LC_ALL=C sort -k 2 >"$sums.part"
mv -f "$sums.part" "$sums"
(cd "$out" && sha256sum -c --quiet SHA256SUMS)
