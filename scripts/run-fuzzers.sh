#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each.
# Usage: run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build directory}
seconds=${2:-20}
corpus_root=$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus
shopt -s nullglob
status=0
for fuzzer in "$build"/fuzz/*/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  seeds=()
  [ -d "$corpus_root/$name" ] && seeds=("$corpus_root/$name")
  echo "fuzzing $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
       "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    echo "fuzzer $name failed:"; tail -n 60 "$work/log"; status=1
  fi
  rm -rf "$work"
done
exit $status
