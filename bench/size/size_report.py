#!/usr/bin/env python3
"""Prints the size of every brand's plug-in and where its bytes go: the
brand's archive of the user interface, the packed engine library, and the
rest (the native code, its tables and the library's headers). One BENCH line
per brand holds the plug-in's size against the download goal.

usage: size_report.py BUILD_DIR
"""
import os
import sys

GOAL = 2_000_000


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    packed = os.path.getsize(os.path.join(build, "gen", "scrt.pack"))
    out = os.path.join(build, "out")
    brands = sorted(b for b in os.listdir(out) if os.path.isfile(os.path.join(out, b, "x86-unicode", "lumora.dll")))
    print(f"{'brand':10} {'lumora.dll':>12} {'ui archive':>12} {'engine':>12} {'rest':>12}  (bytes)")
    lines = []
    for brand in brands:
        plugin = os.path.getsize(os.path.join(out, brand, "x86-unicode", "lumora.dll"))
        archive = os.path.getsize(os.path.join(build, "gen", brand, "ui.sar"))
        print(f"{brand:10} {plugin:12,} {archive:12,} {packed:12,} {plugin - archive - packed:12,}")
        met = "yes" if plugin <= GOAL else "no"
        lines.append(f"BENCH|lumora.dll size, {brand}|{plugin:,} bytes|<= {GOAL:,} bytes|{met}")
    for line in lines:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
