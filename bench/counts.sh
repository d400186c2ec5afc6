#!/usr/bin/env bash
# Instruction counts of the release build on the shared workloads.
#   bench/counts.sh [WORKLOAD...]
set -eu
cd "$(dirname "$0")/.."
shared=${VOLE_SHARED_BENCH:-../shared/bench}
[ -x "$shared/count.sh" ] || { echo "counts.sh: no workloads at $shared (set VOLE_SHARED_BENCH)" >&2; exit 2; }
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build vole >/dev/null
exec "$shared/count.sh" build/vole "$@"
