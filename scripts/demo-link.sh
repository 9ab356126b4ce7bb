#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Live readings through the real serial path: meterdesk-sim serves a simulated
# BLE dongle with a meter behind it on a pseudo-terminal, and meterdesk-cli
# monitor opens that terminal as the dongle's serial port, starts the dongle,
# connects and prints one line per reading. Usage: demo-link.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-14}
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build"/src/sim/meterdesk-sim --rate 2 >"$work/sim.json" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.json" ] && break
  sleep 0.1
done
first=$(head -n 1 "$work/sim.json")
port=$(sed -E 's/.*"port":"([^"]+)".*/\1/' <<<"$first")
mac=$(sed -E 's/.*"mac":"([^"]+)".*/\1/' <<<"$first")

echo "meterdesk-sim: simulated dongle on $port; monitor connects to $mac for ${seconds}s ..."
"$build"/src/cli/meterdesk-cli monitor --port "$port" --mac "$mac" --format text \
  --seconds "$seconds" --settings "$work/MultipleSetInfo.ini"
