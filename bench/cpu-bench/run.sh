#!/usr/bin/env bash
# Times the CPU benchmark as whole processes: the best wall time of several runs, and the
# instruction count of one run when valgrind is available.
#   bench/cpu-bench/run.sh [PATH/TO/vole] [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
vole=${1:-$here/../../build/vole}
runs=${2:-5}
[ -x "$vole" ] || { echo "run.sh: no program at $vole" >&2; exit 2; }
export LC_ALL=C
out=$("$vole" -f "$here/cpu.awk")
echo "output: $out"
best=
for ((r = 0; r < runs; r++)); do
    start=$(date +%s.%N)
    "$vole" -f "$here/cpu.awk" >/dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
done
printf 'best of %d runs: %.3f s\n' "$runs" "$best"
if command -v valgrind >/dev/null; then
    n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$vole" -f "$here/cpu.awk" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p')
    echo "instructions: $n"
fi
