#!/usr/bin/env bash
# Sets up, builds both builds (normal and sanitizer) and runs every test in each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --asan
jobs=${TAV_JOBS:-$(nproc)}
status=0
for dir in build build-asan; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 || status=1
done
exit $status
