#!/usr/bin/env bash
# The main job of `make demo`. Usage: demo.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
echo "Live readings from meterdesk-sim through the serial port (meterdesk-cli monitor):"
"$root"/scripts/demo-link.sh "$build"
echo

echo "Readings decoded from the recorded meter stream tests/fixtures/protocol_mixed.hex:"
echo
"$build"/src/cli/meterdesk-cli decode --hex --format table "$root"/tests/fixtures/protocol_mixed.hex
