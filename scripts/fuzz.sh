#!/usr/bin/env bash
# Builds the fuzzing harnesses and runs every one at once, one core each, for
# the given seconds (default 600) over its seeds and regression inputs, then
# prints each target's run count. New inputs collect in build/fuzz/work/<target>;
# a fault's input is left there (crash-*, timeout-*, oom-*), to be added to
# tests/fuzz/regressions/<target> with the fix.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
cmake -S "$root/tests/fuzz" -B "$root/build/fuzz" -G Ninja \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$root/build/fuzz"
targets=$(ls "$root"/tests/fuzz/*Fuzzer.cpp | wc -l)
status=0
LUMORA_FUZZ_SECONDS=$seconds ctest --test-dir "$root/build/fuzz" -j"$targets" --timeout $((seconds + 300)) \
  --output-on-failure || status=$?
for log in "$root"/build/fuzz/work/*/log.txt; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "$(basename "$(dirname "$log")"): ${runs:-?} runs"
done
exit $status
