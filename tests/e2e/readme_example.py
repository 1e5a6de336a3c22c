#!/usr/bin/env python3
"""The installer script of README.md, as an author copies it: with its two
folders pointed at this tree's plug-in and Lumora.nsh, it builds with makensis
without a warning."""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def example(readme):
    """The first NSIS block of the README, or None."""
    with open(readme, encoding="utf-8") as f:
        found = re.search(r"^```nsis\n(.*?)^```$", f.read(), re.S | re.M)
    return found.group(1) if found else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readme", required=True)
    parser.add_argument("--plugindir", required=True)
    parser.add_argument("--includedir", required=True)
    args = parser.parse_args()

    script = example(args.readme)
    if script is None:
        print(f"{args.readme}: no NSIS block")
        return 1
    folders = {r"!addplugindir /x86-unicode ": args.plugindir, r"!addincludedir ": args.includedir}
    for command, folder in folders.items():
        script, count = re.subn(r"^" + re.escape(command) + r'"[^"\n]*"', lambda _: f'{command}"{folder}"', script,
                                flags=re.M)
        if count != 1:
            print(f"the example has {count} lines '{command}\"...\"', not one")
            return 1
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "example.nsi"), "w", encoding="utf-8") as f:
            f.write(script)
        build = subprocess.run(["makensis", "-V2", "-WX", "example.nsi"], cwd=work, capture_output=True, text=True)
        if build.returncode != 0:
            print(build.stdout + build.stderr)
            print("makensis failed")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
