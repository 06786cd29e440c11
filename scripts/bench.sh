#!/usr/bin/env bash
# Builds the benchmarks without sanitizers and runs them. Arguments go to every benchmark.
# JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEY_TESTS=OFF -DHOCKEY_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
