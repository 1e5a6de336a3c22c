#!/usr/bin/env bash
# Installs what is missing, builds lumora.dll and a demo installer around it,
# runs the installer under Wine on a virtual display and prints what each of
# its commands returned. The first argument picks the brand (tirvo, orlex or
# velobrix; tirvo when none is given).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
source "$root/scripts/wine-env.sh"
brand="${1:-tirvo}"
plugins="$root/build/out/$brand/x86-unicode"
[ -f "$plugins/lumora.dll" ] || { echo "No plug-in for the brand '$brand' at $plugins" >&2; exit 1; }
work="$root/build/demo"
mkdir -p "$work"
makensis -V2 -DOUT="$work/lumora-demo.exe" -DPLUGINDIR="$plugins" \
  -DINCLUDEDIR="$root/lumora/include" "$root/demo/demo.nsi"
echo "Built $work/lumora-demo.exe around $plugins/lumora.dll"
rm -f "$work/demo.log"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$1" "$2" </dev/null; wineserver -w' _ \
  "$root/scripts/wine-run" "$work/lumora-demo.exe"
echo "What each command returned (category, code) and its results:"
cat "$work/demo.log"
