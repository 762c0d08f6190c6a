#!/usr/bin/env bash
# Builds everything and runs all tests. Usage: scripts/test.sh [--sanitize]
# With --sanitize the build uses AddressSanitizer and UndefinedBehaviorSanitizer
# (with clang, in its own folder build-asan, shared with the fuzz targets).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD=build
# A test's limit in seconds; the sanitizers make every test several times slower.
TIMEOUT=300
# VELQ_JOBS limits the parallel build and test jobs (default: every core).
JOBS=${VELQ_JOBS:-$(nproc)}
if [ "${1:-}" = "--sanitize" ]; then
  source scripts/asan-build.sh
  BUILD=$ASAN_BUILD
  TIMEOUT=900
  configure_asan_build
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi

timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test: $name took $((SECONDS - start)) s"
}

timed build cmake --build "$BUILD" -j "$JOBS"
# No display, no sound card: everything runs headless.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELQ_AUDIO=null
# The slowest tests go first (ctest keeps their times in the build folder),
# so that the last minutes are not spent on one long test alone.
timed ctest ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout "$TIMEOUT"

# Each test program also passes run whole, as one process, as under a
# debugger; the programs run side by side.
export VELQ_RESOURCES="$PWD/resources"
run_whole() {
  local bin=$1 log
  log="$BUILD/$(basename "$bin").whole.log"
  if ! "$bin" --gtest_brief=1 > "$log" 2>&1; then
    echo "run whole failed: $bin (see $log)"
    return 1
  fi
}
export -f run_whole
export BUILD
whole() {
  find "$BUILD/tests" -type f -executable -name 'test_*' | sort |
    xargs -P "$JOBS" -I {} bash -c 'run_whole "$@"' _ {}
}
timed whole whole
