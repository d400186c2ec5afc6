#!/usr/bin/env bash
# Builds vole and runs it on a small sample program.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOLE_TESTS=OFF >/dev/null
ninja -C build vole vole-small >/dev/null
printf 'apple 3\nbanana 5\ncherry 7\n' |
  build/vole '{ total += $2; print NR ": " $1 } END { print "total", total }'
