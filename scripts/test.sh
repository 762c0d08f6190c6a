#!/usr/bin/env bash
# Builds everything and runs all tests. Usage: scripts/test.sh [--sanitize]
# With --sanitize the build uses AddressSanitizer and UndefinedBehaviorSanitizer
# (in its own folder, build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=build
TYPE=RelWithDebInfo
EXTRA=()
if [ "${1:-}" = "--sanitize" ]; then
  BUILD=build-asan
  TYPE=Debug
  EXTRA=(-DVELQ_SANITIZE=ON -DVELQ_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

JOBS=$(nproc)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" "${EXTRA[@]}" > /dev/null
cmake --build "$BUILD" -j "$JOBS"
# No display, no sound card: everything runs headless.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELQ_AUDIO=null
ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 300
# Each test program also passes run whole, as one process, as under a debugger.
export VELQ_RESOURCES="$PWD/resources"
failed=0
while IFS= read -r bin; do
  if ! "$bin" --gtest_brief=1 > "$BUILD/$(basename "$bin").whole.log" 2>&1; then
    echo "run whole failed: $bin (see $BUILD/$(basename "$bin").whole.log)"
    failed=1
  fi
done < <(find "$BUILD/tests" -type f -executable -name 'test_*' | sort)
exit $failed
