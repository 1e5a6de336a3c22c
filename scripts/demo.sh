#!/usr/bin/env bash
# Installs what is missing, builds lumora.dll and a demo installer around it,
# runs the installer under Wine on a virtual display and prints what each of
# its commands returned.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
source "$root/scripts/wine-env.sh"
work="$root/build/demo"
mkdir -p "$work"
makensis -V2 -DOUT="$work/lumora-demo.exe" -DPLUGINDIR="$root/build/out/x86-unicode" \
  -DINCLUDEDIR="$root/lumora/include" "$root/demo/demo.nsi"
echo "Built $work/lumora-demo.exe around $root/build/out/x86-unicode/lumora.dll"
rm -f "$work/demo.log"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$1" "$2" </dev/null; wineserver -w' _ \
  "$root/scripts/wine-run" "$work/lumora-demo.exe"
echo "What each command returned (category, code) and its results:"
cat "$work/demo.log"
