#!/usr/bin/env bash
# Builds both programs and runs every test: once as a release build, then again with
# AddressSanitizer and UndefinedBehaviorSanitizer, whose run must be clean too. The sanitizer
# build dispatches opcodes through the plain switch, so both forms of the loop are tested.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
for kind in release sanitize; do
  dir=build-test-$kind
  opts=(-DCMAKE_BUILD_TYPE=Release -DVOLE_WERROR=ON)
  [ $kind = sanitize ] && opts=(-DCMAKE_BUILD_TYPE=Debug -DVOLE_WERROR=ON -DVOLE_SANITIZE=ON -DVOLE_PLAIN_DISPATCH=ON)
  echo "== $kind build"
  cmake -S . -B "$dir" -G Ninja "${opts[@]}" >/dev/null
  ninja -C "$dir"
  echo "== $kind tests"
  (cd "$dir" && ctest -j"$jobs" --output-on-failure)
done
echo "all tests passed"
