#!/usr/bin/env bash
# Times the function-call benchmarks as whole processes (best wall time of several runs) and
# counts their instructions once when valgrind is available.
#   bench/call-bench/run.sh [PATH/TO/vole] [RUNS]
# per-record.awk reads a generated file of 200 000 lines.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
vole=${1:-$here/../../build/vole}
runs=${2:-5}
[ -x "$vole" ] || { echo "run.sh: no program at $vole" >&2; exit 2; }
export LC_ALL=C
data=${TMPDIR:-/tmp}/vole-call-bench.txt
if [ ! -f "$data" ]; then
    for ((i = 0; i < 200000; i++)); do echo "w$((i % 997)) $i"; done >"$data"
fi
for prog in fib per-record; do
    args=(-f "$here/$prog.awk")
    [ "$prog" = per-record ] && args+=("$data")
    echo "$prog: output $("$vole" "${args[@]}")"
    best=
    for ((r = 0; r < runs; r++)); do
        start=$(date +%s.%N)
        "$vole" "${args[@]}" >/dev/null
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf '%s: best of %d runs: %.3f s\n' "$prog" "$runs" "$best"
    if command -v valgrind >/dev/null; then
        n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$vole" "${args[@]}" 2>&1 >/dev/null |
            sed -n 's/.*Collected : *//p')
        echo "$prog: instructions $n"
    fi
done
