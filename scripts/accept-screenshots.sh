#!/usr/bin/env bash
# Makes the pictures of the last screenshot run the accepted ones: for each
# brand, tests/ui/screenshots/accepted/<brand> becomes exactly the pictures that
# build/screenshots/<brand> holds (pictures no longer taken are removed).
# Run the tests first (bash scripts/test.sh, or ctest -R ui_screenshots under
# xvfb-run); then review the changes with git and commit them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs="$root/build/screenshots"
accepted="$root/tests/ui/screenshots/accepted"
# The brands the build knows, from the one list of them.
read -r -a brands <<<"$(sed -n 's/^set(LUMORA_BRANDS \(.*\))$/\1/p' "$root/cmake/Project.cmake")"
[ ${#brands[@]} -gt 0 ] || { echo "No brands found in cmake/Project.cmake" >&2; exit 1; }

# Every brand must have a complete run before anything is replaced.
for brand in "${brands[@]}"; do
  list="$runs/$brand/taken.txt"
  if [ ! -s "$list" ]; then
    echo "No finished screenshot run for the brand $brand ($list is missing); run the tests first." >&2
    exit 1
  fi
  while read -r png; do
    [ -f "$runs/$brand/$png" ] || { echo "$runs/$brand/$png is missing; run the tests again." >&2; exit 1; }
  done <"$list"
done

for brand in "${brands[@]}"; do
  rm -rf "$accepted/$brand"
  mkdir -p "$accepted/$brand"
  while read -r png; do
    cp "$runs/$brand/$png" "$accepted/$brand/$png"
  done <"$runs/$brand/taken.txt"
  echo "$brand: $(wc -l <"$runs/$brand/taken.txt") pictures accepted"
done
git -C "$root" status --short -- tests/ui/screenshots/accepted | head -n 20
