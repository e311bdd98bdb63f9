#!/usr/bin/env bash
# Builds and runs every test: the normal build, the Debian package made from
# it, the same tests under the address and undefined-behaviour sanitizers,
# the thread-sanitizer tests, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# Everything the tests need is installed now: a test that finds a tool
# missing fails instead of skipping.
export CI="${CI:-true}"

jobs=$(nproc)
started=$SECONDS
step() { printf '\n==== %s (%d s so far) ====\n' "$*" $((SECONDS - started)); }

step "build and test (default)"
# The run command may have left tests and benchmarks switched off in this build.
cmake --preset default -DKORVA_BUILD_TESTS=ON -DKORVA_BUILD_BENCH=ON >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "Debian package: build, install, run, remove"
scripts/test-package.sh

step "build and test (address and undefined-behaviour sanitizers)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

if grep -rqs 'LABELS.*tsan' tests/*/CMakeLists.txt; then
  step "build and test (thread sanitizer)"
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs" --target korva_tsan_tests
  ctest --preset tsan -j "$jobs" -L tsan
fi

step "fuzz targets (${KORVA_FUZZ_SECONDS:-20} s each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target korva_fuzz_targets
scripts/run-fuzzers.sh "${KORVA_FUZZ_SECONDS:-20}"

step "all tests passed"
