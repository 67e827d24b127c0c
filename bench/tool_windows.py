#!/usr/bin/env python3
"""Tool windows of Quarnel against bare dialogs with the same panes.

quarnel_toolwindow_bench opens every tool window by a click on its main-window button, in
Quarnel itself or in a bare Qt program (a plain dialog of the same size with a plain web
view on each pane), and reports the time from the click until the window is viewable and
until its panes show their pages. Between the steps this script reads the memory of the
whole process tree: the distinct physical pages added while the window is open, and those
still held once it has closed. The two programs run interleaved under a private Xvfb
display; medians over the runs. Standard library only; needs Xvfb and root.
"""

import argparse
import os
import statistics
import subprocess
import sys
from pathlib import Path

import proctree
from benchrun import BenchError, fresh_home, launch, run_interleaved

REPO = Path(__file__).resolve().parent.parent
VIEWABLE_GOAL_MS = 10


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"),
                   help="build folder holding bench/quarnel_toolwindow_bench (default: %(default)s)")
    p.add_argument("--runs", type=int, default=7, help="measured runs per program (default: %(default)s)")
    p.add_argument("--warmup", type=int, default=1, help="unmeasured runs per program first (default: %(default)s)")
    args = p.parse_args()
    if args.runs < 1:
        p.error("--runs must be at least 1")
    return args


def run_once(exe, mode, xvfb):
    """{caption: {viewable, panes (ms, None without panes), added, left (KiB)}} in the
    order the windows were opened."""
    windows, before, memory = {}, None, {}
    with fresh_home() as env:
        proc, _ = launch([exe, mode], env, xvfb.name, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            for raw in proc.stdout:
                words = raw.decode().split()
                if words[:1] == ["measure"]:
                    step, caption = words[1], " ".join(words[2:])
                    distinct = proctree.tree_memory(proc.pid)["distinct"]
                    if step == "before":
                        before = distinct
                    else:
                        memory.setdefault(caption, {})[step] = distinct - before
                    proc.stdin.write(b"\n")
                    proc.stdin.flush()
                elif words[:1] == ["window"]:
                    at = words.index("viewable")
                    caption = " ".join(words[1:at])
                    panes = int(words[at + 3])
                    windows[caption] = {"viewable": int(words[at + 1]),
                                        "panes": panes if panes >= 0 else None}
            proc.wait(30)
        finally:
            proctree.end_tree(proc)
    if proc.returncode != 0 or not windows:
        raise BenchError(f"{mode} run ended with {proc.returncode} after {len(windows)} windows")
    for caption, figures in windows.items():
        figures["added"] = memory[caption]["opened"]
        figures["left"] = memory[caption]["closed"]
    return windows


def median_of(runs, caption, key):
    values = [r[caption][key] for r in runs if r[caption][key] is not None]
    return statistics.median(values) if values else None


def report(results, args, loads):
    print()
    print(f"{args.runs} runs each, interleaved, after {args.warmup} warm-up; {os.cpu_count()} cores; "
          f"load average {loads[0]:.2f} before, {loads[1]:.2f} after")
    print("medians; memory = distinct physical pages of the process tree, MiB")
    heading = (f"{'window':<16} {'viewable ms':>17} {'panes painted ms':>19} "
               f"{'added MiB':>15} {'left after close':>17}")
    print(heading)
    print(f"{'':<16} {'Quarnel / bare':>17} {'Quarnel / bare':>19} {'Quarnel / bare':>15} "
          f"{'Quarnel / bare':>17}")
    worst = 0
    quarnel, bare = results["quarnel"], results["bare"]
    for q_caption, b_caption in zip(quarnel[0], bare[0]):
        cells = []
        for key, scale, fmt in (("viewable", 1, "{:.0f}"), ("panes", 1, "{:.0f}"),
                                ("added", 1 / 1024, "{:.1f}"), ("left", 1 / 1024, "{:.1f}")):
            pair = []
            for runs, caption in ((quarnel, q_caption), (bare, b_caption)):
                m = median_of(runs, caption, key)
                pair.append("-" if m is None else fmt.format(m * scale))
            cells.append(" / ".join(pair))
        worst = max(worst, median_of(quarnel, q_caption, "viewable"))
        print(f"{q_caption:<16} {cells[0]:>17} {cells[1]:>19} {cells[2]:>15} {cells[3]:>17}")
    print()
    verdict = "met" if worst <= VIEWABLE_GOAL_MS else "MISSED"
    print(f"goal: every tool window viewable within {VIEWABLE_GOAL_MS} ms of the click: {verdict} "
          f"(slowest median {worst:.0f} ms)")


def main():
    args = parse_args()
    exe = Path(args.build).resolve() / "bench" / "quarnel_toolwindow_bench"
    try:
        if not os.access(exe, os.X_OK):
            raise BenchError(f"{exe} is missing; build it with: cmake --build {args.build} --target benchmarks")
        if not proctree.can_read_frames():
            raise BenchError("cannot read physical page frames from /proc/PID/pagemap; run as root")
        results, loads = run_interleaved(
            lambda xvfb: {mode: (lambda mode=mode: run_once(exe, mode, xvfb)) for mode in ("quarnel", "bare")},
            args.runs, args.warmup, lambda windows: "  ".join(
                f"{c}: {w['viewable']}/{w['panes'] if w['panes'] is not None else '-'} ms "
                f"+{w['added'] / 1024:.1f}/{w['left'] / 1024:.1f} MiB" for c, w in windows.items()))
    except BenchError as e:
        print(f"tool_windows: {e}", file=sys.stderr)
        return 2
    report(results, args, loads)
    return 0


if __name__ == "__main__":
    sys.exit(main())
