#!/usr/bin/env bash
# Installs what is missing, builds lumora.dll and says what was built.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
dll="$root/build/out/x86-unicode/lumora.dll"
echo "Built $dll ($(stat -c %s "$dll") bytes), ready for an installer script's !addplugindir."
