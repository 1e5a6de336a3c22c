#!/usr/bin/env bash
# Stands in for Wine as its first program of a wineserver: the program writes
# its journal and ends at once, while a background service it started lives on
# with the program's output as its own.
echo "ran" > seen.txt
sleep 30 &
exit 0
