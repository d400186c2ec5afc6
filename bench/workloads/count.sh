#!/usr/bin/env bash
# Instruction counts of vole on the workloads of this folder, counted as the shared count.sh
# counts its own: the 1% data of the shared generator, each output checked (here against the
# workload's python3 reference, NAME.py, run on the same input), then one whole run counted with
# valgrind's callgrind tool.
#   bench/workloads/count.sh PATH/TO/vole [WORKLOAD...]
# Last line: "N of M workloads within target, K wrong outputs".
set -u
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
shared=${VOLE_SHARED_BENCH:-$here/../../../shared/bench}
[ $# -ge 1 ] || { echo "usage: count.sh PATH/TO/vole [WORKLOAD...]" >&2; exit 2; }
vole=$1; shift
command -v valgrind >/dev/null || { echo "count.sh: valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
data=${VOLE_BENCH_DATA:-/tmp/vole-bench-1pct}
if [ ! -s "$data/fields.txt" ]; then
  "$shared/gen-data.sh" "$data" 0.01 >/dev/null || { echo "count.sh: data generation failed" >&2; exit 2; }
fi
ws=("$@"); [ ${#ws[@]} -gt 0 ] || ws=($(cd "$here" && ls *.awk | sed 's/\.awk$//'))
ok=0 total=0 wrong=0
printf '%-15s %14s %14s %7s  %s\n' workload instructions target ratio output
for w in "${ws[@]}"; do
  p=$here/$w.awk
  [ -f "$p" ] || { echo "count.sh: no workload $w" >&2; continue; }
  input=$data/$(sed -n 's/^# input: *//p' "$p")
  got=$("$vole" -f "$p" "$input" </dev/null 2>/dev/null | md5sum | cut -d' ' -f1)
  want=$(python3 "$here/$w.py" <"$input" | md5sum | cut -d' ' -f1)
  out=right; [ "$got" = "$want" ] || { out=WRONG; wrong=$((wrong+1)); }
  n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$vole" -f "$p" "$input" </dev/null 2>&1 >/dev/null |
      sed -n 's/.*Collected : *//p')
  t=$(sed -n "s/^$w  *//p" "$here/targets.txt")
  r=$(python3 -c "print(f'{$n/$t:.2f}')" 2>/dev/null || echo '?')
  total=$((total+1))
  [ "$out" = right ] && [ -n "$n" ] && [ "$n" -le "$t" ] && ok=$((ok+1))
  printf '%-15s %14s %14s %7s  %s\n' "$w" "${n:-?}" "$t" "$r" "$out"
done
echo "$ok of $total workloads within target, $wrong wrong outputs"
