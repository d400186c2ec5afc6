#!/bin/sh
# Robustness run of one vole program on generated AWK programs and inputs (run by hand).
#   tests/fuzz/run.sh PATH/TO/vole COUNT [FIRST_SEED] [FINDINGS_DIR]
# Build the sanitizer programs first:
#   cmake -S . -B build-asan -G Ninja -DVOLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
#   ninja -C build-asan vole vole-small
# Findings (sanitizer reports, signals, timeouts, odd statuses, foreign messages) are listed
# at the end and copied with their case files into FINDINGS_DIR.
set -eu
if [ $# -lt 2 ]; then
    sed -n '2,8p' "$0"
    exit 2
fi
exec python3 "$(dirname "$0")/fuzz.py" "$@"
