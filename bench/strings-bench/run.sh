#!/usr/bin/env bash
# Instruction counts of the string-function workloads, one whole run each, with callgrind.
#   bench/strings-bench/run.sh [PATH/TO/vole] [WORKLOAD...]
# Input: the 1% data of ../shared/bench/gen-data.sh (generated into $VOLE_BENCH_DATA, default
# /tmp/vole-bench-1pct, if it is not there yet). Prints each workload's count and the md5 of
# its output, so that a change which alters the output is seen.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
vole=${1:-$here/../../build/vole}
[ $# -gt 0 ] && shift
[ -x "$vole" ] || { echo "run.sh: no program at $vole" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "run.sh: valgrind is needed" >&2; exit 2; }
export LC_ALL=C
data=${VOLE_BENCH_DATA:-/tmp/vole-bench-1pct}
shared=${VOLE_SHARED_BENCH:-$here/../../../shared/bench}
[ -f "$data/fields.txt" ] || "$shared/gen-data.sh" "$data" 0.01 >/dev/null
ws=("$@"); [ ${#ws[@]} -gt 0 ] || ws=(fields-substr sprintf-numbers toupper-lines gsub-amp-file)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
printf '%-16s %14s  %s\n' workload instructions output-md5
for w in "${ws[@]}"; do
    input=$data/fields.txt
    [ "$w" = toupper-lines ] && input=$data/words.txt
    args=(-v "out=$tmp/out" -f "$here/$w.awk" "$input")
    "$vole" "${args[@]}" > "$tmp/stdout"
    sum=$(cat "$tmp/stdout" "$tmp/out" 2>/dev/null | md5sum | cut -d' ' -f1)
    rm -f "$tmp/out"
    n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$vole" "${args[@]}" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p')
    printf '%-16s %14s  %s\n' "$w" "$n" "$sum"
done
