#!/usr/bin/env bash
# Instruction counts of the release build on the shared workloads and on those of
# bench/workloads.
#   bench/counts.sh [WORKLOAD...]   (a name from either set)
set -eu
cd "$(dirname "$0")/.."
shared=${VOLE_SHARED_BENCH:-../shared/bench}
[ -x "$shared/count.sh" ] || { echo "counts.sh: no workloads at $shared (set VOLE_SHARED_BENCH)" >&2; exit 2; }
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build vole >/dev/null
ours=() theirs=()
for w in "$@"; do
  if [ -f "bench/workloads/$w.awk" ]; then ours+=("$w"); else theirs+=("$w"); fi
done
status=0
if [ $# -eq 0 ] || [ ${#theirs[@]} -gt 0 ]; then "$shared/count.sh" build/vole "${theirs[@]}" || status=$?; fi
if [ $# -eq 0 ] || [ ${#ours[@]} -gt 0 ]; then
  VOLE_SHARED_BENCH=$shared bench/workloads/count.sh build/vole "${ours[@]}" || status=$?
fi
exit $status
