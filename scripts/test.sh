#!/usr/bin/env bash
# Installs what is missing, then runs every test three ways: built with AddressSanitizer and
# UndefinedBehaviorSanitizer; in a plain Release build (the tree the benchmarks and run.sh use);
# and the server's tests in a tree configured without the media libraries.
# Arguments go to every ctest run. JOBS sets the build's and the tests' parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
scripts/install-deps.sh

build=${HOCKEY_TEST_BUILD:-build/test}
release=${HOCKEY_RELEASE_BUILD:-build/release}
server=${HOCKEY_SERVER_BUILD:-build/server}

echo "== sanitizer build ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOCKEY_SANITIZE=ON -DHOCKEY_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
(
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks inside system libraries (display drivers, D-Bus) are not the game's; its own still fail.
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 "$@"
)

# Catches a test that passes only under the sanitizers (their allocator never reuses an address soon).
echo "== Release build ($release)"
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEY_TESTS=ON -DHOCKEY_BENCH=ON >/dev/null
cmake --build "$release" --parallel "$jobs"
ctest --test-dir "$release" --output-on-failure --parallel "$jobs" --timeout 600 "$@"

# The server needs none of SDL2 or fontconfig; this tree proves it (the objects it shares with
# the Release tree come from ccache).
echo "== server without the media libraries ($server)"
cmake -S . -B "$server" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEY_MEDIA=OFF -DHOCKEY_BENCH=OFF >/dev/null
cmake --build "$server" --parallel "$jobs" --target hockey-server tests_server
ctest --test-dir "$server" --output-on-failure --parallel "$jobs" --timeout 600 "$@"
