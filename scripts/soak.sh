#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program path for SOAK_MINUTES (default 10): meterdesk-sim on a
# pseudo-terminal with faults (byte drops and corruption, a 10 s silence two
# minutes into every connection, a dropped link every five minutes) and
# meterdesk-cli record connected to it, reconnecting. Prints readings sent,
# received and recorded, reconnects and the recorder's peak resident size.
# Usage: soak.sh BUILD_DIR
set -euo pipefail
build=${1:?build directory}
minutes=${SOAK_MINUTES:-10}
work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/src/sim/meterdesk-sim" --mode Basic --rate 2 --drop 0.00002 --corrupt 0.00002 \
  --stall-after 120 --stall-for 10 --disconnect-after 300 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
port=$(sed -n '1s/.*"port":"\([^"]*\)".*/\1/p' "$work/sim.out")
mac=$(sed -n '1s/.*"mac":"\([^"]*\)".*/\1/p' "$work/sim.out")
[ -n "$port" ] || { echo "soak: the simulator did not start"; cat "$work/sim.err"; exit 1; }

echo "soak: recording for $minutes minute(s) from $port"
"$build/src/cli/meterdesk-cli" record --port "$port" --mac "$mac" --settings "$work/settings.ini" \
  --seconds $((minutes * 60)) --out "$work/soak.mLog" >"$work/record.out" 2>"$work/record.err" ||
  { echo "soak: record failed"; cat "$work/record.err"; exit 1; }
kill -TERM "$sim_pid"
wait "$sim_pid" || true

value() { sed -n "s/.*\"$2\":\([0-9.]*\).*/\1/p" "$1" | tail -n 1; }
sent=$(value "$work/sim.out" live_frames_sent)
received=$(value "$work/record.out" live_readings_received)
recorded=$(value "$work/record.out" points_recorded)
reconnects=$(value "$work/record.out" reconnects)
peak=$(value "$work/record.out" peak_rss_mb)
printf 'readings sent      %s\nreadings received  %s\npoints recorded    %s\nreconnects         %s\npeak RSS           %s MB\n' \
  "$sent" "$received" "$recorded" "$reconnects" "$peak"
