#!/usr/bin/env python3
"""Memory kept per opening of each tool window, against a bare dialog with as many web views.

Every subject runs in a process of its own (`quarnel_soak_memory`, the soak loop of the test
suite on the release build): one tool window, or a bare QDialog with one or two plain web
views, opened again and again from Quarnel's main window. After the warm-up openings and
after the last, the program waits while this script reads its process tree, once the tree
has settled: the same processes and the same memory, within a tolerance, for a few readings
in a row. Growth per opening = (last reading - warm-up reading) / (openings - warm-up), for
the whole tree and for the main process alone, in distinct physical pages (from
/proc/PID/pagemap: no other program on the machine can move it) and in PSS. Each batch runs
every subject once; a window's ratio is taken to the bare dialog with as many web views as
its openings showed, in the same batch. Prints every run, then medians. Standard library only; root for distinct pages.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import time
from pathlib import Path

import proctree
from benchrun import BenchError, fresh_home, launch

REPO = Path(__file__).resolve().parent.parent

# Goals, KiB per opening, and the ratio to the bare dialog with as many panes.
PANES_GOAL = 50
NO_PANES_GOAL = 10
RATIO_GOAL = 1.1

FIGURES = ["tree_distinct", "tree_pss", "main_distinct", "main_pss"]


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"),
                   help="build folder holding bench/quarnel_soak_memory (default: %(default)s)")
    p.add_argument("--runs", type=int, default=3, help="batches, each subject once per batch (default: %(default)s)")
    p.add_argument("--openings", type=int, default=200, help="openings per process (default: %(default)s)")
    p.add_argument("--warm", type=int, default=10, help="openings before the first reading (default: %(default)s)")
    p.add_argument("--tolerance", type=int, default=128,
                   help="KiB the tree's distinct pages and PSS may move while counted as settled (default: %(default)s)")
    p.add_argument("--steady", type=float, default=3.0,
                   help="seconds the tree must stay within the tolerance (default: %(default)s)")
    p.add_argument("--settle-timeout", type=float, default=60.0,
                   help="seconds to wait for the tree to settle before taking the last reading (default: %(default)s)")
    p.add_argument("--only", action="append", help="measure only this window (repeatable); bare dialogs always run")
    args = p.parse_args()
    if args.runs < 1 or args.warm < 1 or args.openings <= args.warm:
        p.error("need --runs >= 1, --warm >= 1 and --openings > --warm")
    return args


def reading(pid):
    tree = proctree.tree_memory(pid)
    main = proctree.memory_of([pid])
    return {"procs": tree["procs"], "tree_distinct": tree["distinct"], "tree_pss": tree["pss"],
            "main_distinct": main["distinct"], "main_pss": main["pss"]}


def settled_reading(pid, args):
    """Reads the tree every half second until, for `steady` seconds, it kept the same number
    of processes and every figure stayed within the tolerance; returns the last reading and
    the seconds waited (negative when it never settled)."""
    start = time.monotonic()
    history = []
    while True:
        now = time.monotonic()
        history.append((now, reading(pid)))
        window = [r for t, r in history if t >= now - args.steady]
        if history[0][0] <= now - args.steady and all(
                r["procs"] == window[-1]["procs"] for r in window) and all(
                max(r[f] for r in window) - min(r[f] for r in window) <= args.tolerance for f in FIGURES):
            return history[-1][1], now - start
        if now - start > args.settle_timeout:
            return history[-1][1], -(now - start)
        time.sleep(0.5)


def wait_line(proc, expected, timeout):
    """The program's next line on stdout, which must begin with `expected`; returns the rest."""
    line = b""
    deadline = time.monotonic() + timeout
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([proc.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            raise BenchError(f"no '{expected}' after {timeout:g} s")
        chunk = os.read(proc.stdout.fileno(), 1)
        if not chunk:
            raise BenchError(f"the program exited with {proc.wait()} before '{expected}'")
        line += chunk
    line = line.decode().strip()
    if not line.startswith(expected + " "):
        raise BenchError(f"expected '{expected}', got '{line}'")
    return line[len(expected) + 1:]


def measure(command, args):
    """One process: the settled readings after the warm-up and after the last opening."""
    with fresh_home() as env:
        env["QT_QPA_PLATFORM"] = "offscreen"
        proc, _ = launch(command + ["--openings", args.openings, "--warm", args.warm], env, "",
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            readings, views = [], []
            for point in (args.warm, args.openings):
                views.append(int(wait_line(proc, f"reading {point} views", 600)))
                readings.append(settled_reading(proc.pid, args))
                proc.stdin.write(b"\n")
                proc.stdin.flush()
            proc.wait(30)
        finally:
            if proc.poll() is None:
                proctree.end_tree(proc)
    (warm, warm_wait), (last, last_wait) = readings
    span = args.openings - args.warm
    result = {f: (last[f] - warm[f]) / span for f in FIGURES}
    # Web views per opening: the panes each opening really showed.
    result.update(views=(views[1] - views[0]) / span, procs=(warm["procs"], last["procs"]), waits=(warm_wait, last_wait),
                  tree_mib=(warm["tree_distinct"] / 1024, last["tree_distinct"] / 1024))
    return result


def bare_name(panes, shared=False):
    return f"bare dialog, {panes} pane{'s' if panes > 1 else ''}" + (", panes' profile" if shared else "")


def subjects(build, only):
    program = Path(build).resolve() / "bench" / "quarnel_soak_memory"
    if not os.access(program, os.X_OK):
        raise BenchError(f"{program} is missing; build it with: cmake -S . -B {build} -DBUILD_TESTING=ON "
                         f"&& cmake --build {build} --target quarnel_soak_memory")
    listing = subprocess.run([program, "--list"], capture_output=True, text=True, check=True,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    found = [(bare_name(n, shared), n, [program, "--bare", n] + (["--shared-profile"] if shared else []))
             for shared in (False, True) for n in (1, 2)]
    for line in listing.splitlines():
        name, panes = line.split("\t")
        if not only or name in only:
            found.append((name, int(panes), [program, "--window", name]))
    return found


def spread(values, fmt="{:.1f}"):
    return f"{fmt.format(statistics.median(values))} ({fmt.format(min(values))} to {fmt.format(max(values))})"


def main():
    args = parse_args()
    if not proctree.can_read_frames():
        print("distinct pages need root (/proc/PID/pagemap)", file=sys.stderr)
        return 2
    try:
        todo = subjects(args.build, args.only)
    except BenchError as e:
        print(e, file=sys.stderr)
        return 2
    loads = [os.getloadavg()]
    print(f"load average before: {' '.join(f'{x:.2f}' for x in loads[0])}")
    print(f"{args.openings} openings per process, readings after {args.warm} and {args.openings}; "
          f"KiB per opening: tree distinct, tree PSS, main distinct, main PSS")
    runs = {name: [] for name, _, _ in todo}
    # Ratios per window: to the bare dialog on a profile of its own (the goal's) and on the
    # panes' profile, whose pages share the panes' one renderer.
    ratios = {name: {(f, shared): [] for f in FIGURES for shared in (False, True)} for name, _, _ in todo}
    started = time.monotonic()
    for batch in range(1, args.runs + 1):
        results = {}
        for name, panes, command in todo:
            try:
                r = measure(command, args)
            except BenchError as e:
                print(f"run {batch} {name}: {e}", file=sys.stderr)
                return 2
            results[name] = r
            runs[name].append(r)
            waits = "/".join(f"{w:.1f}" if w >= 0 else f"unsettled {-w:.0f}" for w in r["waits"])
            print(f"run {batch} {name:24} " + " ".join(f"{r[f]:7.1f}" for f in FIGURES)
                  + f"  {r['views']:.2f} views/opening, tree {r['tree_mib'][0]:.1f}->{r['tree_mib'][1]:.1f} MiB, "
                  f"{r['procs'][0]}->{r['procs'][1]} processes, settled after {waits} s", flush=True)
        for name, panes, _ in todo:
            # Compared by the views the openings showed: a pane that is never navigated
            # (the content page tags window's second) makes none.
            views = round(results[name]["views"])
            if views in (1, 2) and not name.startswith("bare"):
                for f in FIGURES:
                    for shared in (False, True):
                        bare = results[bare_name(views, shared)][f]
                        if bare > 0:
                            ratios[name][(f, shared)].append(results[name][f] / bare)
    loads.append(os.getloadavg())
    print(f"load average after: {' '.join(f'{x:.2f}' for x in loads[1])}; "
          f"{(time.monotonic() - started) / 60:.1f} min")

    print(f"\nMedians of {args.runs} runs (min to max), KiB per opening after the first {args.warm}, "
          f"of {args.openings}; ratio to the bare dialog with as many web views in the same batch:\n")
    print("| window | panes (views) | tree, distinct | tree, PSS | main process, distinct | main process, PSS "
          "| ratio tree distinct | ratio main distinct | ratio tree distinct, panes' profile "
          "| ratio main distinct, panes' profile | goal |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for name, panes, _ in todo:
        rs = runs[name]
        cells = [spread([r[f] for r in rs]) for f in FIGURES]
        bare_subject = name.startswith("bare")
        ratio_cells = []
        for shared in (False, True):
            for f in ("tree_distinct", "main_distinct"):
                values = ratios[name][(f, shared)]
                ratio_cells.append(spread(values, "{:.2f}") if values else "-")
        tree = statistics.median(r["tree_distinct"] for r in rs)
        main_ = statistics.median(r["main_distinct"] for r in rs)
        if bare_subject:
            goal = "-"
        elif round(statistics.median(r["views"] for r in rs)) == 0:
            goal = "met" if max(tree, main_) < NO_PANES_GOAL else f"missed (under {NO_PANES_GOAL} KiB)"
        else:
            missed = []
            if max(tree, main_) >= PANES_GOAL:
                missed.append(f"under {PANES_GOAL} KiB")
            medians = [statistics.median(ratios[name][(f, False)]) for f in ("tree_distinct", "main_distinct")
                       if ratios[name][(f, False)]]
            if len(medians) < 2 or max(medians) > RATIO_GOAL:
                missed.append(f"within {RATIO_GOAL}x of bare")
            goal = "met" if not missed else "missed (" + ", ".join(missed) + ")"
        views = statistics.median(r["views"] for r in rs)
        print(f"| {name} | {panes} ({views:g}) | " + " | ".join(cells + ratio_cells) + f" | {goal} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
