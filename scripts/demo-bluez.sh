#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Recording without the dongle: a private D-Bus bus (dbus-daemon), on it
# meterdesk-sim serving the meter as BlueZ shows a computer's own Bluetooth
# adapter, and meterdesk-cli record going through Qt Bluetooth with
# --adapter hci0: no serial port involved. Usage: demo-bluez.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-6}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>"$work/bus.err" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/bus" ] && break
  sleep 0.1
done
# Only this script's children see the private bus as the system's.
export DBUS_SYSTEM_BUS_ADDRESS
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$work/bus")

"$build"/src/sim/meterdesk-sim --bluez --rate 2 >"$work/sim.json" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/sim.json" ] && break
  sleep 0.1
done
mac=$(sed -E 's/.*"mac":"([^"]+)".*/\1/' <<<"$(head -n 1 "$work/sim.json")")

echo "meterdesk-sim --bluez: the meter behind a simulated adapter hci0; record connects to $mac for ${seconds}s ..."
"$build"/src/cli/meterdesk-cli record --adapter hci0 --address "$mac" --seconds "$seconds" \
  --out "$work/bluez.mLog" --settings "$work/MultipleSetInfo.ini" 2> >(grep -v '^qt\.bluetooth' >&2)
