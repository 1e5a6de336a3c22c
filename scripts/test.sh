#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: native, under Wine, and end to end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
source "$root/scripts/wine-env.sh"
# One virtual display and one wineserver serve the whole run, so each Windows test starts fast.
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  wineserver -p </dev/null >/dev/null 2>&1
  # Wine starts its background services with the first program; started here,
  # they do not hold the output pipes of a test open after the test has ended.
  "$1/scripts/wine-run" cmd /c exit </dev/null >/dev/null 2>&1
  # The pointer rests in the far corner, away from every test window: tests
  # that hover by messages alone must not find the real pointer in their window.
  xdotool mousemove 1279 1023
  ctest --test-dir "$1/build" -j"$(nproc)" --output-on-failure
  status=$?
  wineserver -k 2>/dev/null || true
  exit $status' _ "$root"
