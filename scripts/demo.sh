#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main job of `make demo`. Usage: demo.sh BUILD_DIR
#
# 1. The desktop program with the built-in simulated meter: it scans, connects,
#    shows live readings and records them (Real Time > Start) for a few
#    seconds, then saves a picture of its window to out/demo.png. Without a
#    display it runs on a virtual one (Xvfb).
# 2. Live readings from meterdesk-sim through a serial port (meterdesk-cli monitor).
# 3. A short recording without the dongle: meterdesk-sim as BlueZ on a private
#    D-Bus bus, meterdesk-cli record through Qt Bluetooth (--adapter hci0).
# 4. The recorded meter stream decoded by meterdesk-cli.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/out"
seconds=${DEMO_SECONDS:-14}
mkdir -p "$out"

# The unattended run leaves its recording unsaved; its journal goes to a folder
# of the demo's own, not to the user's, where the next real start would offer it.
export XDG_DATA_HOME="$out/demo-data"

app=(
  "$build"/src/app/shell/meterdesk --demo --autoconnect --autostart
  --settings "$out/demo-settings.ini"
  --screenshot "$out/demo.png" --quit-after "$seconds"
)
echo "meterdesk --demo: connecting to the simulated meter for ${seconds}s ..."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${app[@]}"
else
  echo "(no display: running on a virtual X server; see README.md to watch the window)"
  xvfb-run -a -s "-screen 0 1600x1000x24" "${app[@]}"
fi
echo

echo "Live readings from meterdesk-sim through the serial port (meterdesk-cli monitor):"
"$root"/scripts/demo-link.sh "$build"
echo

echo "Recording through the computer's own Bluetooth adapter (simulated BlueZ, no dongle):"
"$root"/scripts/demo-bluez.sh "$build"
echo

echo "Readings decoded from the recorded meter stream tests/fixtures/protocol_mixed.hex:"
echo
"$build"/src/cli/meterdesk-cli decode --hex --format table "$root"/tests/fixtures/protocol_mixed.hex
