#!/usr/bin/env python3
"""Start-up time and memory of Quarnel against a bare dialog with the same three web panes.

The two programs are started in turn, interleaved, under a private Xvfb display. For each
run: the time from launch until the main window is viewable, until its controls are painted
(anything drawn in it) and until all three panes show their pages; the number of processes
and, after a settle time, the memory of the whole process tree: PSS, RSS and the distinct
physical pages it uses (from /proc/PID/pagemap: unlike PSS, not lowered when some other
program shares the libraries). The main window is watched for being mapped a second time,
and for its panes flickering: showing more than one blank colour before their pages.
Standard library only; needs Xvfb (Debian: xvfb) and, for distinct pages, root.
"""

import argparse
import os
import statistics
import sys
import time
from pathlib import Path

import proctree
from benchrun import BenchError, fresh_home, launch, run_interleaved, wait_for

REPO = Path(__file__).resolve().parent.parent

# Goals, Quarnel / baseline.
CONTENT_GOAL = 0.35
DISTINCT_GOAL = 0.7

# The main window's panes, in window pixels (menu bar included) on this machine's fonts:
# the baseline places its views on the same rectangles.
PANES = [(392, 208, 261, 266), (11, 488, 659, 158), (11, 28, 659, 135)]
WINDOW_SIZE = (680, 656)


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"),
                   help="build folder holding Quarnel and bench/quarnel_baseline (default: %(default)s)")
    p.add_argument("--runs", type=int, default=7, help="measured runs per program (default: %(default)s)")
    p.add_argument("--warmup", type=int, default=1,
                   help="unmeasured runs per program first, to fill the file cache (default: %(default)s)")
    p.add_argument("--settle", type=float, default=3.0,
                   help="seconds between the panes showing and reading memory (default: %(default)s)")
    p.add_argument("--timeout", type=float, default=60.0,
                   help="seconds to wait for each stage before giving up (default: %(default)s)")
    args = p.parse_args()
    if args.runs < 1:
        p.error("--runs must be at least 1")
    return args


def find_programs(build):
    build = Path(build).resolve()
    programs = [("Quarnel", "Quarnel", [build / "Quarnel"]),
                ("baseline", "Baseline", [build / "bench" / "quarnel_baseline"])]
    for _, _, command in programs:
        if not os.access(command[0], os.X_OK):
            raise BenchError(f"{command[0]} is missing; build it with: cmake --build {build} --target benchmarks")
    return programs


def run_once(command, caption, xvfb, args):
    with fresh_home() as env:
        xvfb.display.forget_maps()
        proc, start = launch(command, env, xvfb.name)
        try:
            found = wait_for(lambda: xvfb.display.find_viewable(caption), proc, args.timeout,
                             f"a viewable window named {caption!r}")
            window, size = found
            viewable = time.monotonic()
            full = (0, 0, *size)
            wait_for(lambda: xvfb.display.shows_something(window, full), proc, args.timeout,
                     "the window's first paint")
            content = time.monotonic()
            # Every colour a pane shows before its page: more than one is a visible flicker.
            blanks = set()

            def pages_shown():
                colours = [xvfb.display.blank_colour(window, pane) for pane in PANES]
                blanks.update(c for c in colours if c)
                return not any(colours)

            wait_for(pages_shown, proc, args.timeout, "all three panes painted")
            panes = time.monotonic()
            time.sleep(args.settle)
            if proc.poll() is not None:
                raise BenchError(f"{command[0].name} exited with {proc.returncode} during the settle time")
            memory = proctree.tree_memory(proc.pid)
            maps = xvfb.display.map_count(window)
        finally:
            proctree.end_tree(proc)
    return dict(memory, viewable=viewable - start, content=content - start, panes=panes - start,
                maps=maps, blanks=" ".join(sorted(blanks)) or "-", size=f"{size[0]}x{size[1]}")


# ---- report ----------------------------------------------------------------------------

COLUMNS = [  # key, heading, scale, format
    ("viewable", "viewable ms", 1000, "{:.0f}"),
    ("content", "controls painted ms", 1000, "{:.0f}"),
    ("panes", "panes painted ms", 1000, "{:.0f}"),
    ("procs", "processes", 1, "{:g}"),
    ("pss", "PSS MiB", 1 / 1024, "{:.1f}"),
    ("rss", "RSS MiB", 1 / 1024, "{:.1f}"),
    ("distinct", "distinct pages MiB", 1 / 1024, "{:.1f}"),
    ("maps", "maps", 1, "{:g}"),
]


def medians(runs):
    return {key: statistics.median(r[key] * scale for r in runs) for key, _, scale, _ in COLUMNS}


def spread(runs, key, scale, fmt):
    values = [r[key] * scale for r in runs]
    return f"{fmt.format(statistics.median(values))} [{fmt.format(min(values))}-{fmt.format(max(values))}]"


def report(results, args, loads):
    print()
    print(f"{args.runs} runs each, interleaved, after {args.warmup} warm-up; settle {args.settle:g} s; "
          f"{os.cpu_count()} cores; load average {loads[0]:.2f} before, {loads[1]:.2f} after")
    for key, heading, scale, fmt in COLUMNS:
        cells = "  ".join(f"{name}: {spread(runs, key, scale, fmt):<22}" for name, runs in results.items())
        print(f"{heading:<20} {cells}")
    print(f"{'window':<20} " + "  ".join(f"{name}: {runs[0]['size']}" for name, runs in results.items()))
    q, b = medians(results["Quarnel"]), medians(results["baseline"])
    print()
    for key, label, goal in (("content", "controls painted", CONTENT_GOAL),
                             ("distinct", "distinct pages", DISTINCT_GOAL)):
        ratio = q[key] / b[key]
        print(f"goal: {label} <= {goal:g}x the baseline's: {'met' if ratio <= goal else 'MISSED'} "
              f"({ratio:.2f}x)")
    for key in ("viewable", "panes", "pss", "rss"):
        print(f"      {key} Quarnel/baseline: {q[key] / b[key]:.2f}x")
    if any(r["maps"] > 1 for r in results["Quarnel"]):
        print("warning: Quarnel's main window was mapped more than once")
    flicker = {r["blanks"] for r in results["Quarnel"] if " " in r["blanks"]}
    if flicker:
        print(f"warning: Quarnel's panes showed more than one blank colour: {', '.join(flicker)}")
    if results["Quarnel"][0]["size"] != "x".join(map(str, WINDOW_SIZE)):
        print(f"warning: the main window is not {WINDOW_SIZE[0]}x{WINDOW_SIZE[1]} here; the pane "
              "rectangles watched for painting do not fit it")


def main():
    args = parse_args()
    try:
        programs = find_programs(args.build)
        if not proctree.can_read_frames():
            raise BenchError("cannot read physical page frames from /proc/PID/pagemap; run as root")
        results, loads = run_interleaved(
            lambda xvfb: {name: (lambda caption=caption, command=command:
                                 run_once(command, caption, xvfb, args))
                          for name, caption, command in programs},
            args.runs, args.warmup, lambda r: (
                f"viewable {r['viewable'] * 1000:4.0f} ms  controls {r['content'] * 1000:4.0f} ms  "
                f"panes {r['panes'] * 1000:5.0f} ms  {r['procs']} processes  PSS {r['pss'] / 1024:6.1f}  "
                f"RSS {r['rss'] / 1024:6.1f}  distinct {r['distinct'] / 1024:6.1f} MiB  maps {r['maps']}  "
                f"blank panes {r['blanks']}"))
    except BenchError as e:
        print(f"startup_memory: {e}", file=sys.stderr)
        return 2
    report(results, args, loads)
    return 0


if __name__ == "__main__":
    sys.exit(main())
