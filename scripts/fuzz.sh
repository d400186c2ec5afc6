#!/usr/bin/env bash
# Runs one libFuzzer harness for a while and reports what it found.
#   scripts/fuzz.sh HARNESS SECONDS [JOBS]      HARNESS: translate run regex printf records
# Builds the clang harnesses in build-fuzz when needed, then fuzzes with JOBS processes
# (default 1) in libFuzzer's fork mode, which goes on after a finding. The work corpus starts
# from the seeds of tests/fuzz/corpus/HARNESS and stays in build-fuzz/fuzz-work/HARNESS, with
# the findings (crash-*, timeout-*, oom-*) beside it; nothing is written into the repository
# unless VOLE_FUZZ_MERGE=1 is set, which merges the inputs that add coverage into
# tests/fuzz/corpus/HARNESS afterwards; VOLE_FUZZ_OPTIONS adds libFuzzer options (for example
# "-only_ascii=1"; in fork mode leak checks go off by ASAN_OPTIONS=detect_leaks=0). At the end
# it prints the executions, the coverage (edges, libFuzzer's "cov:"), the corpus size and the
# findings.
set -eu
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,12p' "$0"
  exit 2
fi
harness=$1 seconds=$2 jobs=${3:-1}
case $harness in
  translate | run | regex | printf | records) ;;
  *) echo "fuzz.sh: no harness $harness" >&2; exit 2 ;;
esac
scripts/deps.sh test
build=build-fuzz
if [ ! -f $build/build.ninja ]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
    -DVOLE_FUZZ=ON >/dev/null
fi
ninja -C $build "fuzz_$harness" >/dev/null
work=$PWD/$build/fuzz-work/$harness
mkdir -p "$work/corpus" "$work/findings"
cp -n tests/fuzz/corpus/"$harness"/* "$work/corpus/"
log=$work/log
(cd "$work" && "../../tests/fuzz/fuzz_$harness" -fork="$jobs" -ignore_crashes=1 \
  -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/findings/" ${VOLE_FUZZ_OPTIONS:-} \
  corpus >"$log" 2>&1) || true
if [ "${VOLE_FUZZ_MERGE:-0}" = 1 ]; then
  "$build/tests/fuzz/fuzz_$harness" -merge=1 "tests/fuzz/corpus/$harness" "$work/corpus" \
    >>"$log" 2>&1
fi
echo "harness $harness, $seconds s, $jobs job(s); log $log"
python3 - "$log" "$work" <<'EOF'
import os, re, sys
log, work = sys.argv[1], sys.argv[2]
text = open(log, errors="replace").read()
# Fork mode prints "#EXECS: cov: N ft: N corp: N/SIZE exec/s: ... time: Ns"; its last line
# before the end carries the totals.
stats = re.findall(r"^#(\d+): cov: (\d+) ft: (\d+) corp: (\d+)", text, re.M)
if stats:
    execs, cov, ft, corp = stats[-1]
    print(f"executions {execs}, edges (cov) {cov}, features {ft}, corpus {corp} inputs")
else:
    print("no statistics in the log")
findings = sorted(os.listdir(os.path.join(work, "findings")))
print(f"findings: {len(findings)}")
for f in findings:
    print("  " + os.path.join(work, "findings", f))
EOF
