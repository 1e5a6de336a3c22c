#!/usr/bin/env bash
# Checks that a DLL exports exactly the given plain, undecorated names.
set -euo pipefail
objdump=$1 dll=$2
shift 2
actual=$("$objdump" -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^[ \t]*\[/{print $NF; next} on{on=0}' | sort)
wanted=$(printf '%s\n' "$@" | sort)
if [ "$actual" != "$wanted" ]; then
  echo "exports of $dll differ"
  diff <(echo "$wanted") <(echo "$actual") || true
  exit 1
fi
echo "exports of $(basename "$dll"): $*"
