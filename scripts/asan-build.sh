# Sourced by test.sh --sanitize and fuzz.sh: one clang build with ASan and
# UBSan serves the sanitizer tests and the fuzz targets, so both steps must
# configure it with the same options (a difference would rebuild it all).
# -O1 keeps the sanitizer tests and the fuzzers quick; asserts stay on.
ASAN_BUILD=build-asan
configure_asan_build() {
  cmake -S . -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DVELQ_SANITIZE=ON -DVELQ_BUILD_FUZZ=ON -DVELQ_BUILD_BENCH=OFF > /dev/null
}
