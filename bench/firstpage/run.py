#!/usr/bin/env python3
"""Builds the first-page installer with makensis, runs it several times under
Wine and prints what each run took and the medians as BENCH lines.

Half of the runs start the plug-in with a no-op nsisShutdown (the library
extracted and loaded alone), so the first nsisInit splits into that and the
rest. Every figure is a median over its runs, the installer's own page and
the plug-in's page taken one after the other in each; the goal's ratio is that
of their medians.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from run_installer import build_installer  # noqa: E402


def build(nsi, plugindir, work, defines):
    """The installer in a folder of its own, where its run writes its times."""
    os.mkdir(work)
    setup = build_installer(nsi, os.path.abspath(plugindir), work, defines)
    if setup is None:
        sys.exit(1)
    return setup


def run_once(wine, setup):
    work = os.path.dirname(setup)
    times = os.path.join(work, "times.txt")
    if os.path.exists(times):
        os.remove(times)
    subprocess.run([wine, setup], cwd=work, capture_output=True, timeout=300)
    with open(times, encoding="utf-8", errors="replace") as f:
        fields = f.read().split()
    frequency = int(fields[0])
    page, timer, *readings, load, init, shutdown = (int(x) * 1000.0 / frequency for x in fields[1:9])
    if fields[9] != "0,0":
        sys.exit(f"nsisInit failed with the status pair {fields[9]}")
    # One reading varies from run to run by as much as the page takes: the
    # median of three taken back to back stands for it.
    reading = statistics.median(readings)
    # The page's time and the timer's delay each hold one reading of the counter.
    # A step shorter than the readings' own spread (the library's load, a quick
    # shutdown) can come out below zero: it counts as taking no time.
    return {"page": max(page - timer, 0.001), "timer": timer, "reading": reading, "load": max(load - reading, 0.0),
            "init": init - reading, "shutdown": max(shutdown - reading, 0.0)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugindir", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--runs", type=int, default=16)
    args = parser.parse_args()
    nsi = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firstpage.nsi")
    work = tempfile.mkdtemp(prefix="lumora-firstpage-")
    try:
        whole = build(nsi, args.plugindir, os.path.join(work, "whole"), [])
        split = build(nsi, args.plugindir, os.path.join(work, "split"), ["SPLIT"])
        runs = []
        print("run  kind   nsDialogs page  timer  reading  load     nsisInit  ratio  nsisShutdown (ms)")
        for i in range(args.runs):
            kind = "split" if i % 2 else "whole"
            r = run_once(os.path.abspath(args.wine), split if i % 2 else whole)
            r["kind"] = kind
            r["first"] = r["load"] + r["init"]
            r["ratio"] = r["first"] / r["page"]
            runs.append(r)
            print(f"{i + 1:3}  {kind:5}  {r['page']:14.1f}  {r['timer']:5.1f}  {r['reading']:7.1f}  {r['load']:6.1f}"
                  f"  {r['init']:8.1f}"
                  f"  {r['ratio']:5.2f}  {r['shutdown']:8.1f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(key, kind=None):
        return statistics.median(r[key] for r in runs if kind is None or r["kind"] == kind)

    # The ratio of the medians: a run's own ratio divides by one short, noisy
    # page time, and a few such runs would decide the figure.
    ratio = median("first") / median("page")
    print(f"medians: nsDialogs page {median('page'):.1f} ms, first nsisInit {median('first'):.1f} ms "
          f"(extracting and loading the library {median('load', 'split'):.1f} ms, "
          f"the rest {median('init', 'split'):.1f} ms); one reading of the counter {median('reading'):.1f} ms, "
          f"taken off each step, so that a step shorter than its spread reads as 0")
    shutdown = median("shutdown")
    print(f"BENCH|first nsisInit against an nsDialogs page|{ratio:.2f}x|<= 2x|{'yes' if ratio <= 2 else 'no'}")
    print(f"BENCH|nsisShutdown|{shutdown:.1f} ms|<= 100 ms|{'yes' if shutdown <= 100 else 'no'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
