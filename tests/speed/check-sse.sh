#!/usr/bin/env bash
# check-sse.sh OBJDUMP PROGRAM...: the 32-bit x86 programs must run on
# processors without SSE or SSE2, so the only code that uses them is the
# board reader chosen at run time (readBoardSse2). Lists every function of
# each program's code that holds an SSE or MMX instruction (an %xmm or %mm
# register, a fence, a non-temporal store, a prefetch) and fails when any is
# not that reader. Labels that start with a dot (tables that the linker put
# among the code, such as .gcc_except_table) are data, not functions.
set -euo pipefail
objdump=$1
shift
status=0
for program in "$@"; do
    found=$("$objdump" -d "$program" |
        awk '/^[0-9a-f]+ <.*>:$/ { fn = $2 }
             fn !~ /^<\./ && /%xmm|%mm[0-7]|fence|movnti|prefetch/ { print fn }' | sort | uniq -c)
    bad=$(grep -v 'readBoardSse2' <<<"$found" || true)
    echo "$program: SSE in $(grep -c . <<<"$found" || true) function(s)"
    [ -n "$found" ] && sed 's/^/   /' <<<"$found"
    if [ -n "$bad" ]; then
        echo "$program: SSE outside the run-time choice:"
        echo "$bad"
        status=1
    fi
done
exit $status
