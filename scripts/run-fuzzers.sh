#!/usr/bin/env bash
# Runs every built fuzz target for the given number of seconds, starting from
# its seed corpus in fuzz/corpus/<name>/ when there is one. Fails on the first
# crash, leak or time-out.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
targets=(build/fuzz/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built yet"
  exit 0
fi
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  corpus="$work/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz_$name: ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" -print_final_stats=0 "$corpus" "${seeds[@]}" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    mkdir -p build/fuzz/crashes
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* build/fuzz/crashes/ 2>/dev/null || true
    echo "fuzz_$name FAILED (inputs kept in build/fuzz/crashes/)"
    exit 1
  fi
  grep -E '^#[0-9]+.*DONE' "$work/$name.log" | tail -n 1 || true
done
