#!/usr/bin/env bash
# check-layers.sh: fails, naming the file and the line, when a source
# includes what its folder may not. The layers, from the bottom:
#   core/   the rules: its own headers and the standard library only (and the
#           compiler's CPU intrinsics, for the board reader chosen at run time)
#   bot/    core/ and itself; bot/score.h is the bot's inside and stays there
#   game/   core/, bot/bot.h and itself; the platform only through game/platform.h
#   engine/ core/, bot/bot.h, the configured velkaris/version.h and itself;
#           no window system: what ships beside the game
#   tools/  the developer's tools: core/, bot/bot.h, engine/, the configured
#           velkaris/version.h and itself; no window system
#   ui/     the only folder that includes <windows.h>
#   reference/ the literal reference rules, search and choice, which the
#           tests and the benchmarks compare with: core/, bot/bot.h and itself
#   bench/  core/, bot/bot.h, engine/, tools/, reference/ and itself
# Tests may reach inside any layer (tests/bot checks bot/score.h directly).
# The checks of the tree beside the layers:
#   - no header opens an anonymous namespace;
#   - every folder of tests/ with a CMakeLists.txt is reached by an
#     add_subdirectory() of its parent's CMakeLists.txt (or is a project of
#     its own, with a project() line), so that no test folder can drop
#     out of the build in silence;
#   - the version is written only where it is configured: the project() line
#     of CMakeLists.txt. A literal of it anywhere else (say the number in a
#     string of engine/uci.cpp, or in the manual page) would stay behind at
#     the next release. The prose that quotes versions on purpose is left
#     out: CHANGELOG.md, README.md and docs/*.md (measurements "for" a
#     version, an example session).
#   - one CMake minimum: every cmake_minimum_required() of the tree and
#     CMakePresets.json's cmakeMinimumRequired say CMakeLists.txt's.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

# The platform's headers: the window system and the C runtime's own.
PLATFORM='windows\.h|shellapi\.h|commctrl\.h|winuser\.h|unistd\.h|io\.h|fcntl\.h|process\.h|sys/[a-z_]+\.h|pthread\.h'

fail=0
# check FOLDER ALLOWED_PROJECT_INCLUDES FORBIDDEN_SYSTEM_INCLUDES
check() {
  local folder=$1 allowed=$2 forbidden=$3 file line header
  while IFS=: read -r file line header; do
    header=${header#*#include}
    header=$(sed -E 's/^[[:space:]]*//; s/[[:space:]]*(\/\/.*)?$//' <<<"$header")
    case $header in
    \"*)
      if ! grep -qE "^\"($allowed)" <<<"$header"; then
        echo "$file:$line: $folder/ may not include $header"
        fail=1
      fi
      ;;
    \<*)
      if [ -n "$forbidden" ] && grep -qE "^<($forbidden)>" <<<"$header"; then
        echo "$file:$line: $folder/ may not include $header"
        fail=1
      fi
      ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$folder" --include='*.h' --include='*.cpp')
}

# In core/ and bot/ a header of the same folder may be named without it.
check core 'core/|[a-z_]+\.h"' "$PLATFORM"
check bot 'core/|bot/|[a-z_]+\.h"' "$PLATFORM"
check game 'core/|bot/bot\.h"|game/' "$PLATFORM"
check engine 'core/|bot/bot\.h"|engine/|velkaris/version\.h"' 'windows\.h|shellapi\.h|commctrl\.h|winuser\.h'
check tools 'core/|bot/bot\.h"|engine/|tools/|velkaris/version\.h"' 'windows\.h|shellapi\.h|commctrl\.h|winuser\.h'
check reference 'core/|bot/bot\.h"|reference/' "$PLATFORM"
check bench 'core/|bot/bot\.h"|engine/|tools/|reference/|bench/' 'windows\.h|shellapi\.h|commctrl\.h|winuser\.h'
# core/ and bot/ name their own headers bare: those must be their own.
for folder in core bot; do
  while IFS=: read -r file line header; do
    name=$(sed -nE 's/.*"([a-z_]+\.h)".*/\1/p' <<<"$header")
    if [ -n "$name" ] && [ ! -f "$folder/$name" ]; then
      echo "$file:$line: \"$name\" is not a header of $folder/"
      fail=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+\.h"' "$folder")
done

# No header opens an anonymous namespace: every file that includes it gets
# copies of its own, and a template of external linkage that calls into them
# breaks the one-definition rule without a diagnostic. Name it (say detail).
while IFS=: read -r file line _; do
  echo "$file:$line: an anonymous namespace in a header; give it a name"
  fail=1
done < <(grep -rnE '^[[:space:]]*namespace[[:space:]]*\{' --include='*.h' core bot game ui engine tools reference bench tests)

# Every test folder reached from its parent.
while IFS= read -r lists; do
  dir=${lists%/CMakeLists.txt}
  grep -qE '^[[:space:]]*project[[:space:]]*\(' "$lists" && continue
  parent=${dir%/*}/CMakeLists.txt
  if ! grep -qE "^[[:space:]]*add_subdirectory[[:space:]]*\([[:space:]]*${dir##*/}[[:space:])]" "$parent" 2>/dev/null; then
    echo "$lists: no add_subdirectory(${dir##*/}) in $parent: its tests are not built or run"
    fail=1
  fi
done < <(find tests -mindepth 2 -name CMakeLists.txt | sort)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files() { git ls-files -z --cached --others --exclude-standard; }
else
  files() { find . -path ./build -prune -o -path ./.git -prune -o -type f -printf '%P\0'; }
fi

# The version only where it is configured.
version=$(cmake -P cmake/Version.cmake 2>/dev/null)
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "cmake/Version.cmake gives no version ('$version')"
  fail=1
else
  while IFS= read -r hit; do
    echo "$hit: the version $version written out; take it from velkaris/version.h or cmake/Version.cmake"
    fail=1
  done < <(files | grep -zvxE 'CHANGELOG\.md|README\.md|docs/[^/]*\.md' |
    xargs -0 -r grep -nIE "(^|[^0-9.])${version//./\\.}([^0-9]|\$)" -- 2>/dev/null |
    grep -vE '^CMakeLists\.txt:[0-9]+:project\(Velkaris VERSION ' | cut -d: -f1,2)
fi

# One CMake minimum: that of CMakeLists.txt, in every project of the tree
# (the standalone ones, the scripts' small projects) and in CMakePresets.json.
minimum=$(sed -nE 's/^cmake_minimum_required\(VERSION ([0-9.]+)\)$/\1/p' CMakeLists.txt)
while IFS= read -r hit; do
  echo "$hit: another CMake minimum than CMakeLists.txt's $minimum"
  fail=1
done < <(files | xargs -0 -r grep -nIoE 'cmake_minimum_required\(VERSION [0-9.]+' -- 2>/dev/null |
  grep -vE "VERSION ${minimum//./\\.}\$" | cut -d: -f1,2)
presets=$(python3 -c 'import json; m = json.load(open("CMakePresets.json"))["cmakeMinimumRequired"]
print("%d.%d" % (m["major"], m["minor"]) + (".%d" % m["patch"] if m.get("patch") else ""))')
if [ "$presets" != "$minimum" ]; then
  echo "CMakePresets.json: cmakeMinimumRequired $presets, not CMakeLists.txt's $minimum"
  fail=1
fi

[ $fail -eq 0 ] && echo "core/, bot/, game/, engine/, tools/, reference/ and bench/ include only what their layer may;" \
  "no header opens an anonymous namespace; every test folder is built; the version $version is written only in CMakeLists.txt's project();" \
  "one CMake minimum, $minimum"
exit $fail
