#!/usr/bin/env bash
# The main job of `make demo`. Usage: demo.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
echo "meterdesk demo: nothing to show yet"
