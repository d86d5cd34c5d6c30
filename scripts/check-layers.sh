#!/usr/bin/env bash
# check-layers.sh: fails, naming the file and the line, when a source
# includes what its folder may not. The layers, from the bottom:
#   core/   the rules: its own headers and the standard library only (and the
#           compiler's CPU intrinsics, for the board reader chosen at run time)
#   bot/    core/ and itself; bot/score.h is the bot's inside and stays there
#   game/   core/, bot/bot.h and itself; the platform only through game/platform.h
#   tools/  core/, bot/bot.h, the configured velkaris/version.h and itself;
#           no window system
#   ui/     the only folder that includes <windows.h>
#   bench/  core/, bot/bot.h, tools/, the literal reference of tests/support/ and itself
# Tests may reach inside any layer (tests/bot checks bot/score.h directly).
set -uo pipefail
cd "$(dirname "$0")/.."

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
check tools 'core/|bot/bot\.h"|tools/|velkaris/version\.h"' 'windows\.h|shellapi\.h|commctrl\.h|winuser\.h'
check bench 'core/|bot/bot\.h"|tools/|bench/|tests/support/' 'windows\.h|shellapi\.h|commctrl\.h|winuser\.h'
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

[ $fail -eq 0 ] && echo "core/, bot/, game/, tools/ and bench/ include only what their layer may"
exit $fail
