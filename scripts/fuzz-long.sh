#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target of a fuzz build for a long time, adds to the
# target's corpus in the repository only the inputs that reach coverage the
# corpus does not (libFuzzer -merge; the named seeds stay), then prints
# executions and coverage per target.
# Usage: fuzz-long.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build directory}
seconds=${2:-3600}
corpus_root=$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus
shopt -s nullglob
# Crash and slow inputs land here, not in the folder the script runs from.
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
report=()
for fuzzer in "$build"/fuzz/*/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$corpus_root/$name"
  mkdir -p "$corpus"
  work=$(mktemp -d)
  echo "fuzzing $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/$name-" "$work" "$corpus" >"$work.log" 2>&1; then
    echo "fuzzer $name failed:"; tail -n 60 "$work.log"; status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work.log" | tail -n 1 || true)
  "$fuzzer" -merge=1 "$corpus" "$work" >"$work.merge.log" 2>&1 || true
  report+=("$(printf '%-24s %14s  %-22s %6s' "$name" "${execs:-?}" "${coverage:-?}" \
              "$(ls "$corpus" | wc -l)")")
  rm -rf "$work" "$work.log" "$work.merge.log"
done
printf '%-24s %14s  %-22s %6s\n' target executions coverage inputs
printf '%s\n' "${report[@]}"
exit $status
