#!/usr/bin/env bash
# codegen.sh COMPILER FLAGS: the linux-i686 build's code generation (g++ with
# the build's FLAGS, one argument) against the MinGW i686 compiler's
# defaults: architecture, tuning, x87 maths, no MMX or SSE, compared by the
# settings that decide which instructions may appear and by the predefined
# macros. A test that every other test of the build requires (the fixture
# velkaris.ground). Its last line is its verdict.
set -uo pipefail
compiler=$1
read -r -a flags <<<"$2"
# codegen COMPILER [FLAG...] (pentiumpro is GCC's other name for i686).
codegen() {
  "$@" -Q --help=target 2>/dev/null |
    awk '$1 ~ /^-m(arch|tune|fpmath)=$/ || $1 ~ /^-m(80387|mmx|3dnow|sse|sse2|sse3|ssse3|sse4\.1|sse4\.2|popcnt|avx|avx2)$/ { print $1, $2 }' |
    sed 's/pentiumpro$/i686/'
  echo | "$@" -dM -E -x c++ - | grep -E '__(SSE|MMX|AVX|POPCNT|3dNOW|i[3-6]86|pentium|tune_)|__FLT_EVAL_METHOD__ ' | sort
}
mingw=$(codegen i686-w64-mingw32-g++-posix)
linux=$(codegen "$compiler" "${flags[@]}")
[ -n "$mingw" ] || { echo "verdict: FAILED: i686-w64-mingw32-g++-posix reports nothing (is it installed?)"; exit 1; }
if [ "$mingw" != "$linux" ]; then
  diff <(echo "$mingw") <(echo "$linux")
  echo "verdict: FAILED: $compiler ${flags[*]} does not generate code as i686-w64-mingw32-g++-posix does (< MinGW, > Linux)"
  exit 1
fi
echo "verdict: code generation as the MinGW i686 compiler's: $compiler ${flags[*]} ($(grep -E '^-m(arch|tune|fpmath)=' <<<"$linux" | sed 's/= /=/' | paste -sd ' '))"
