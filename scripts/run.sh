#!/usr/bin/env bash
# Installs what is missing, builds the game and the local backend service, and starts the game.
# Arguments go to hockey. JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
# The same configuration as the Release tree of scripts/test.sh and scripts/bench.sh, so the three share it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEY_TESTS=ON -DHOCKEY_BENCH=ON -DHOCKEY_DEVELOPER_KEYS=OFF >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target hockey hockey-server
exec "$build/app/hockey" --data data "$@"
