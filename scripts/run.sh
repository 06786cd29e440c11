#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to hockey.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEY_TESTS=OFF -DHOCKEY_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target hockey
exec "$build/app/hockey" --data data "$@"
