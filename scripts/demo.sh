#!/usr/bin/env bash
# Installs what is missing, builds the plug-ins and the demo installer of a
# made-up product (demo/setup.nsi) and runs it under Wine on a virtual display
# with a scripted person: install, uninstall, then both silently. A picture of
# every page it shows is left in build/demo/, and their paths are printed. The
# first argument picks the brand (tirvo, orlex or velobrix; tirvo when none is
# given).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
source "$root/scripts/wine-env.sh"
brand="${1:-tirvo}"
plugins="$root/build/out/$brand/x86-unicode"
[ -f "$plugins/lumora.dll" ] || { echo "No plug-in for the brand '$brand' at $plugins" >&2; exit 1; }
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  bash "$1/demo/run.sh" "$2" "$1/build/demo"
  status=$?
  wineserver -k 2>/dev/null || true
  exit $status' _ "$root" "$plugins"
