#!/usr/bin/env python3
"""Whole-process time of `Quarnel --show KEY` against /bin/true and cat of a small file.

Each command runs N times in turn after a warm-up; the figure is the wall time from start
to exit as seen by the caller, medians with min and max. The goal: Quarnel within 10 ms of
both, i.e. no display connection, no web engine, nothing loaded that a terminal command
does not need. Standard library only.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from terminalrun import built_quarnel, without_display

REPO = Path(__file__).resolve().parent.parent
GOAL_MS = 10.0
KEY = "content/title"


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"),
                   help="build folder holding Quarnel (default: %(default)s)")
    p.add_argument("--runs", type=int, default=20, help="measured runs per command (default: %(default)s)")
    p.add_argument("--warmup", type=int, default=3,
                   help="unmeasured runs per command first (default: %(default)s)")
    args = p.parse_args()
    if args.runs < 1:
        p.error("--runs must be at least 1")
    return args


def time_once(command, env):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return elapsed * 1000.0, done.stdout


def main():
    args = parse_args()
    quarnel = built_quarnel(args.build)
    env = without_display()

    with tempfile.TemporaryDirectory() as tmp:
        _, snippet = time_once([str(quarnel), "--show", KEY], env)
        small = Path(tmp) / "snippet.txt"
        small.write_bytes(snippet)
        commands = [("/bin/true", ["/bin/true"]),
                    ("cat (small file)", ["cat", str(small)]),
                    (f"Quarnel --show {KEY}", [str(quarnel), "--show", KEY])]
        times = {name: [] for name, _ in commands}
        for _ in range(args.warmup):
            for _, command in commands:
                time_once(command, env)
        # Interleaved, so a passing load on the machine touches every command alike.
        for _ in range(args.runs):
            for name, command in commands:
                times[name].append(time_once(command, env)[0])

    print(f"{'command':<28} {'median ms':>10} {'min':>8} {'max':>8}   ({args.runs} runs each)")
    medians = {}
    for name, _ in commands:
        t = times[name]
        medians[name] = statistics.median(t)
        print(f"{name:<28} {medians[name]:>10.2f} {min(t):>8.2f} {max(t):>8.2f}")
    quarnel_median = medians[commands[-1][0]]
    for name, _ in commands[:-1]:
        gap = quarnel_median - medians[name]
        verdict = "met" if gap <= GOAL_MS else "NOT met"
        print(f"Quarnel - {name}: {gap:+.2f} ms (goal within {GOAL_MS:.0f} ms: {verdict})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
