#!/usr/bin/env bash
# Builds KORVA32 and starts it on its embedded default.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --run
# The programs only: tests and benchmarks need what only the test command installs.
cmake --preset default -DKORVA_BUILD_TESTS=OFF -DKORVA_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default -j "$(nproc)"
exec scripts/start-korva32.sh "$@"
