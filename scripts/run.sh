#!/usr/bin/env bash
# Builds KORVA32 and starts it on its embedded default.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

if [ ! -x build/default/bin/korva32 ]; then
  echo "Built everything that exists so far (libraries and tools under build/default)."
  echo "The station program korva32 is not part of the build yet, so there is nothing to start."
  exit 0
fi
exec scripts/start-korva32.sh "$@"
