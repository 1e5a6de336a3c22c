#!/usr/bin/env bash
# Builds everything and runs every benchmark, then prints one table of the
# goal figures they report (their BENCH lines). A benchmark is not a test: a
# missed goal fails nothing, and CI never runs this script.
#
# Native benchmarks are the programs build/bench/*/*bench*, Windows ones the
# programs build/win/bench/*/*.exe (run under Wine on a virtual display, each
# in its own folder); then the first-page installer and the size report.
# Each one's output is kept in build/bench-results/<name>.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
results="$root/build/bench-results"

if [ "${1:-}" != "--on-display" ]; then
  bash "$root/scripts/setup.sh"
  bash "$root/scripts/build.sh"
  rm -rf "$results"
  mkdir -p "$results"
  source "$root/scripts/wine-env.sh"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" --on-display
fi

source "$root/scripts/wine-env.sh"
# One wineserver for every Windows benchmark, so none pays for starting Wine.
wineserver -p </dev/null >/dev/null 2>&1
"$root/scripts/wine-run" cmd /c exit </dev/null >/dev/null 2>&1

# Runs one benchmark in its own folder; its output goes to the terminal and its log.
run() {
  local name=$1 folder=$2
  shift 2
  echo "=== $name"
  if ! (cd "$folder" && "$@") 2>&1 | tee "$results/$name.log"; then
    echo "($name did not run to its end)" | tee -a "$results/$name.log"
  fi
  echo
}

for program in "$root"/build/bench/*/*bench*; do
  [ -f "$program" ] && [ -x "$program" ] && run "$(basename "$program")" "$(dirname "$program")" "$program"
done
for program in "$root"/build/win/bench/*/*.exe; do
  [ -f "$program" ] && run "$(basename "$program" .exe)" "$(dirname "$program")" "$root/scripts/wine-run" "$program"
done
run firstpage "$root" python3 "$root/bench/firstpage/run.py" \
  --plugindir "$root/build/out/tirvo/x86-unicode" --wine "$root/scripts/wine-run"
run size "$root" python3 "$root/bench/size/size_report.py" "$root/build"
wineserver -k 2>/dev/null || true

echo "=== goals"
{ grep -h '^BENCH|' "$results"/*.log || true; } | awk -F'|' '
  { what[NR] = $2; got[NR] = $3; goal[NR] = $4; met[NR] = $5
    if (length($2) > w1) w1 = length($2); if (length($3) > w2) w2 = length($3); if (length($4) > w3) w3 = length($4) }
  END {
    if (w1 < 4) w1 = 4; if (w2 < 8) w2 = 8; if (w3 < 4) w3 = 4
    printf "%-" w1 "s  %-" w2 "s  %-" w3 "s  %s\n", "what", "measured", "goal", "met"
    for (i = 1; i <= NR; i++) printf "%-" w1 "s  %-" w2 "s  %-" w3 "s  %s\n", what[i], got[i], goal[i], met[i]
  }'
