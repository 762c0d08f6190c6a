#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each briefly.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
SECONDS_EACH=${1:-60}
shopt -s nullglob
targets=(fuzz/*.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELQ_BUILD_FUZZ=ON -DVELQ_BUILD_TESTS=OFF -DVELQ_BUILD_BENCH=OFF > /dev/null
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  cmake --build build-fuzz -j "$(nproc)" --target "$name"
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/$name"
  extra=()
  [ -d "$seeds" ] && extra=("$seeds")
  echo "fuzz: $name for ${SECONDS_EACH}s"
  "build-fuzz/fuzz/$name" -max_total_time="$SECONDS_EACH" -max_len=4096 "$corpus" "${extra[@]}"
done
