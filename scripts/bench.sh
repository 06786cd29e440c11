#!/usr/bin/env bash
# Builds the benchmarks without sanitizers and runs them. Arguments go to every benchmark.
# JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
# The Release tree of scripts/test.sh and scripts/run.sh; only the benchmarks are built here.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEY_TESTS=ON -DHOCKEY_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target bench/all
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
