#!/usr/bin/env bash
# Whole-process timings of the record workloads beside a standard tool doing the same I/O job.
#   bench/records.sh [PATH/TO/vole] [SCALE]
# The data come from the shared deterministic generator (fields.txt: blank-separated,
# colon.txt: ":"-separated; SCALE 1 is a few million lines). Each job runs three times; the
# best time of each is printed with the ratio vole / tool. Outputs are compared, so a fast
# wrong answer shows up.
set -eu
export LC_ALL=C
cd "$(dirname "$0")/.."
vole=${1:-build/vole}
scale=${2:-1}
shared=${VOLE_SHARED_BENCH:-../shared/bench}
data=${VOLE_RECORDS_DATA:-/tmp/vole-records-$scale}
[ -x "$vole" ] || { echo "records.sh: no program $vole" >&2; exit 2; }
[ -f "$data/MANIFEST" ] || "$shared/gen-data.sh" "$data" "$scale" >/dev/null
f=$data/fields.txt c=$data/colon.txt
re='[0-9]\.99 [a-z]*ly '

best() {  # best wall time in seconds of three runs of "$@" > $out
    local b=
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s.%N); "$@" > "$out"; t1=$(date +%s.%N)
        b=$(python3 -c "t=$t1-$t0; b='$b'; print(t if b=='' or t<float(b) else b)")
    done
    echo "$b"
}

printf '%-34s %9s %9s %7s  %s\n' job vole tool ratio output
row() {  # name, whether the outputs must match (1/0), tool command (a string), vole's arguments
    local name=$1 compare=$2 tool=$3; shift 3
    out=/tmp/records-bench.vole; tv=$(best "$vole" "$@")
    out=/tmp/records-bench.tool; tt=$(best bash -c "$tool")
    local same=-
    if [ "$compare" = 1 ]; then
        same=same
        cmp -s /tmp/records-bench.vole /tmp/records-bench.tool || same=DIFFERENT
    fi
    printf '%-34s %9.3f %9.3f %7.2f  %s\n' "$name" "$tv" "$tt" "$(python3 -c "print($tv/$tt)")" "$same"
}

row '{ print }  / cat' 1 "cat $f" '{ print }' "$f"
row '{ print $1, $3 }  / cut' 1 "cut -d' ' -f1,3 $f" '{ print $1, $3 }' "$f"
row 'sum of $2  / wc -l' 0 "wc -l < $f" '{ s += $2 } END { printf "%.0f\n", s }' "$f"
row '-F: { print $5 }  / cut -d:' 1 "cut -d: -f5 $c" -F: '{ print $5 }' "$c"
row 'n += NF  / wc -w' 1 "wc -w < $f" '{ n += NF } END { printf "%.0f\n", n }' "$f"
row "/re/ { n++ }  / grep -c" 1 "grep -c -E '$re' $f" "/$re/ { n++ } END { print n + 0 }" "$f"
rm -f /tmp/records-bench.vole /tmp/records-bench.tool
