#!/usr/bin/env bash
# Builds and runs the regex engine benchmark; options go to Google Benchmark.
#   bench/regex-bench/run.sh [--benchmark_filter=REtest ...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../build-regex-bench
cmake -S "$here" -B "$build" -G Ninja >/dev/null
ninja -C "$build" regex_bench >/dev/null
exec "$build/regex_bench" "$@"
