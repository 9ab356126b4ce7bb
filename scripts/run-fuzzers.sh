#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target of a fuzz build for a bounded time each, as many
# at once as there are cores. Usage: run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build directory}
seconds=${2:-20}
corpus_root=$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus
jobs=$(nproc 2>/dev/null || echo 2)
logs=$(mktemp -d)
# Crash and slow inputs land here, not in the folder the script runs from.
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
trap 'rm -rf "$logs"' EXIT
shopt -s nullglob

# One target in a scratch corpus seeded from the repository's; its log and
# exit status are kept for the report.
fuzz_one() {
  local fuzzer=$1 name work
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  local seeds=()
  [ -d "$corpus_root/$name" ] && seeds=("$corpus_root/$name")
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$artifacts/$name-" "$work" "${seeds[@]}" >"$logs/$name.log" 2>&1
  local status=$?
  rm -rf "$work"
  return $status
}

names=()
pids=()
for fuzzer in "$build"/fuzz/*/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  echo "fuzzing $(basename "$fuzzer") for ${seconds}s"
  fuzz_one "$fuzzer" &
  names+=("$(basename "$fuzzer")")
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzzer ${names[$i]} failed:"
    tail -n 60 "$logs/${names[$i]}.log"
    status=1
  fi
done
exit $status
