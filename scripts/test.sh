#!/usr/bin/env bash
# Builds both programs and runs every test: once as a release build, then again with
# AddressSanitizer and UndefinedBehaviorSanitizer, whose run must be clean too. The sanitizer
# build dispatches opcodes through the plain switch, so both forms of the loop are tested.
# Both builds replay the fuzzing corpora (tests/fuzz) with gcc; at the end the libFuzzer
# harnesses are built with clang, warnings as errors as in the other builds, and replay them
# once more.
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
echo "== libFuzzer harnesses (clang)"
dir=build-test-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DVOLE_FUZZ=ON -DVOLE_WERROR=ON >/dev/null
harnesses=(translate run regex printf records)
# vole-small too, so that clang also compiles (warnings as errors) what only the reduced build has.
ninja -C "$dir" vole-small "${harnesses[@]/#/fuzz_}"
for h in "${harnesses[@]}"; do
  # -runs=0: every input of the corpus once, and nothing more.
  if ! "$dir/tests/fuzz/fuzz_$h" -runs=0 "tests/fuzz/corpus/$h" >"$dir/replay-$h.log" 2>&1; then
    tail -n 40 "$dir/replay-$h.log"
    echo "corpus replay of $h failed; the log is $dir/replay-$h.log" >&2
    exit 1
  fi
  echo "corpus $h: $(ls "tests/fuzz/corpus/$h" | wc -l) inputs replayed"
done
echo "all tests passed"
