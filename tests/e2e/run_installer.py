#!/usr/bin/env python3
"""Builds an installer with makensis, runs it under Wine and compares what it
wrote with the expected text.

The expected file holds the lines of seen.txt, then, after a line
"--- NAME", the lines of each further file NAME that the run leaves in its
folder. A line "--- !NAME" asks that nothing matching NAME (a file name
pattern) exists after the run.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile


def sections(expected_text):
    current = "seen.txt"
    result = {current: []}
    for line in expected_text.splitlines():
        if line.startswith("--- "):
            current = line[4:].strip()
            result[current] = []
        else:
            result[current].append(line)
    return result


def build_installer(nsi, plugindir, work, defines=()):
    """Builds the installer into work; gives its path, or None after printing why not."""
    setup = os.path.join(work, "setup.exe")
    flags = [f"-DOUT={setup}", f"-DPLUGINDIR={plugindir}"] + [f"-D{d}" for d in defines]
    build = subprocess.run(["makensis", "-V2"] + flags + [nsi], capture_output=True, text=True)
    if build.returncode != 0:
        print(build.stdout + build.stderr)
        print("makensis failed")
        return None
    return setup


def check_results(work, expected):
    """Compares what the run left in work with the expected file; gives the number of differences."""
    with open(expected, encoding="utf-8") as f:
        wanted = sections(f.read())
    failures = 0
    for name, lines in wanted.items():
        path = os.path.join(work, name.lstrip("!"))
        if name.startswith("!"):
            if glob.glob(glob.escape(work) + "/" + name[1:]):
                print(f"{name[1:]}: should not exist after the run")
                failures += 1
            continue
        if not os.path.exists(path):
            print(f"{name}: not written")
            failures += 1
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            got = f.read().splitlines()
        if got != lines:
            failures += 1
            print(f"{name} differs:")
            for i in range(max(len(got), len(lines))):
                g = got[i] if i < len(got) else "<missing>"
                w = lines[i] if i < len(lines) else "<missing>"
                mark = "  " if g == w else "! "
                print(f"{mark}got:    {g}")
                if g != w:
                    print(f"  wanted: {w}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nsi", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("--plugindir", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--define", action="append", default=[])
    parser.add_argument("--timeout", type=int, default=120)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="lumora-e2e-")
    try:
        setup = build_installer(args.nsi, args.plugindir, work, args.define)
        if setup is None:
            return 1
        # The output goes to a file, not a pipe: Wine's background services,
        # started by the first program of a wineserver, inherit it and keep a
        # pipe open long after the installer has ended.
        with tempfile.TemporaryFile() as output:
            try:
                run = subprocess.run([args.wine, setup], cwd=work, stdin=subprocess.DEVNULL, stdout=output,
                                     stderr=subprocess.STDOUT, timeout=args.timeout)
            except subprocess.TimeoutExpired:
                print(f"the installer did not finish within {args.timeout} s")
                return 1
            if run.returncode != 0:
                output.seek(0)
                print(output.read().decode(errors="replace"))
                print(f"the installer exited with {run.returncode}")
        return 1 if check_results(work, args.expected) else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
