#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: made by cpack into a scratch folder,
# checked by lintian (no error, no warning; the tags kept on purpose are in
# data/lintian-overrides with their reasons), its Depends resolved by apt on
# this system, then unpacked into a scratch root from which the programs run.
# Usage: package_test.sh BUILD_DIR FIXTURES_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
fixtures=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== cpack"
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/meterdesk_*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Depends

echo "== lintian"
lintian --fail-on error,warning --display-info --info "$deb"

echo "== apt-get install --simulate"
apt-get install --simulate --quiet "$deb" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }
grep -E '^(Inst|Conf) meterdesk ' "$scratch/apt.log"

echo "== the programs from the unpacked package"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/meterdesk-cli" --version
"$root/usr/bin/meterdesk-sim" --version
"$root/usr/bin/meterdesk-cli" decode --hex "$fixtures/protocol_mixed.hex" >"$scratch/decode.jsonl"
grep -q '"event":"reading"' "$scratch/decode.jsonl"
echo "decode: $(wc -l <"$scratch/decode.jsonl") events"
# The desktop program on a virtual display, with the manual and data beside it.
XDG_DATA_HOME="$scratch/data" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$root/usr/bin/meterdesk" --demo --autoconnect --settings "$scratch/settings.ini" \
  --screenshot "$scratch/demo.png" --quit-after 4
file "$scratch/demo.png" | grep -q 'PNG image data'
echo "meterdesk --demo: $(file -b "$scratch/demo.png")"
test -f "$root/usr/share/meterdesk/manual/index.html"
desktop-file-validate "$root/usr/share/applications/meterdesk.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
echo "package test: passed"
