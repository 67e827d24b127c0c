#!/usr/bin/env python3
"""Speed of `Quarnel --check`: throughput on large templates, and a folder of templates.

1. Throughput: templates of 1, 10 and 100 MB made by repeating the body of the realistic
   page templates in tests/dedecms/fixtures/clean/ (tags, loops, fields, HTML, CSS, script,
   Chinese text). Each is checked as a whole process; the figure is MB per second of CPU time
   (user + system: one core) and of wall time, medians. Goals: at least 200 MB/s on the
   10 MB template, and time linear in size (the seconds per MB of 1, 10 and 100 MB close).
2. A folder of 60 ordinary templates (the three fixtures, 20 copies each, every copy a
   little different) checked as one process, interleaved with `Quarnel --version`; goal:
   within 20 ms of it (medians).
3. `--format json` against plain output on the 10 MB template: CPU time, medians; goal:
   at most 2 times.
4. Peak memory (maximum resident set) on a 16 MB template full of diagnostics, plain and
   JSON, with the default cap per file; goal: at most 3 times the file plus what
   `--version` takes.

Standard library only. Options: --runs, --warmup, --sizes.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from terminalrun import built_quarnel, without_display

REPO = Path(__file__).resolve().parent.parent
FIXTURES = REPO / "tests" / "dedecms" / "fixtures" / "clean"
THROUGHPUT_GOAL = 200.0  # MB/s on one core, 10 MB template
FOLDER_GOAL_MS = 20.0
JSON_GOAL = 2.0  # --format json CPU against plain, 10 MB template
MB = 1024 * 1024


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"),
                   help="build folder holding Quarnel (default: %(default)s)")
    p.add_argument("--runs", type=int, default=5, help="measured runs (default: %(default)s)")
    p.add_argument("--warmup", type=int, default=1, help="unmeasured runs first (default: %(default)s)")
    p.add_argument("--sizes", default="1,10,100", help="template sizes in MB (default: %(default)s)")
    return p.parse_args()


def peak_rss(command, env):
    """Maximum resident set of one process, in bytes."""
    with open(os.devnull, "wb") as devnull:
        process = subprocess.Popen(command, stdout=devnull, stderr=devnull, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode not in (0, 1):
        sys.exit(f"{' '.join(command)} failed ({process.returncode})")
    return usage.ru_maxrss * 1024


def run(command, env):
    """Wall and CPU seconds (user + system) of one process."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode not in (0, 1):
        sys.exit(f"{' '.join(command)} failed ({done.returncode}): "
                 f"{done.stderr.decode(errors='replace')}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def page_bodies():
    """The inside of each fixture's <body>, the part a site repeats."""
    bodies = []
    for path in sorted(FIXTURES.glob("*.htm")):
        text = path.read_text(encoding="utf-8")
        bodies.append(text[text.index("<body>") + 6:text.index("</body>")])
    return bodies


def large_template(path, size):
    head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n</head>\n<body>\n"
    bodies = [b.encode("utf-8") for b in page_bodies()]
    with open(path, "wb") as out:
        out.write(head.encode())
        written, i = len(head), 0
        while written < size:
            out.write(bodies[i % len(bodies)])
            written += len(bodies[i % len(bodies)])
            i += 1
        out.write(b"</body>\n</html>\n")


def ordinary_folder(folder):
    pages = sorted(FIXTURES.glob("*.htm"))
    for i in range(60):
        source = pages[i % len(pages)].read_text(encoding="utf-8")
        text = source.replace("<body>", f"<body>\n<!-- 第 {i} 个模板 -->", 1)
        (folder / f"template_{i:02d}.htm").write_text(text, encoding="utf-8")


def median_range(values, scale=1.0, digits=1):
    return (f"{statistics.median(values) * scale:.{digits}f} "
            f"(min {min(values) * scale:.{digits}f}, max {max(values) * scale:.{digits}f})")


def main():
    args = parse_args()
    quarnel = built_quarnel(args.build)
    env = without_display()
    print(f"load average before: {os.getloadavg()}")

    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        # The process's own start (loader, QtCore) is no part of reading a template: its CPU
        # time, from --version, is also taken off to give the checker's own rate.
        start_cpus = [run([str(quarnel), "--version"], env)[1] for _ in range(args.runs * 2)]
        start_cpu = statistics.median(start_cpus)
        print(f"--version: CPU {median_range(start_cpus, 1000)} ms")

        print("\n== throughput of --check on one large template")
        per_mb = {}
        for size_mb in [int(s) for s in args.sizes.split(",")]:
            path = tmp / f"large_{size_mb}MB.htm"
            large_template(path, size_mb * MB)
            actual_mb = path.stat().st_size / MB
            runs = args.runs if size_mb < 100 else max(1, args.runs // 2)
            for _ in range(args.warmup):
                run([str(quarnel), "--check", str(path)], env)
            walls, cpus = [], []
            for _ in range(runs):
                wall, cpu = run([str(quarnel), "--check", str(path)], env)
                walls.append(wall)
                cpus.append(cpu)
            cpu = statistics.median(cpus)
            own = max(cpu - start_cpu, 1e-6)
            per_mb[size_mb] = own / actual_mb
            print(f"{size_mb:>4} MB: CPU {median_range(cpus, 1000)} ms, wall "
                  f"{median_range(walls, 1000)} ms; whole process {actual_mb / cpu:.0f} MB/s CPU, "
                  f"{actual_mb / statistics.median(walls):.0f} MB/s wall; without the start "
                  f"{actual_mb / own:.0f} MB/s, {per_mb[size_mb] * 1000:.2f} ms per MB")
            path.unlink()
        if 10 in per_mb:
            rate = 1 / per_mb[10]
            print(f"goal >= {THROUGHPUT_GOAL:.0f} MB/s on 10 MB (without the start): {rate:.0f} MB/s -> "
                  f"{'met' if rate >= THROUGHPUT_GOAL else 'NOT met'}")
        if len(per_mb) > 1:
            low, high = min(per_mb.values()), max(per_mb.values())
            print(f"linearity: CPU ms per MB (without the start) from {low * 1000:.2f} to {high * 1000:.2f} "
                  f"(ratio {high / low:.2f})")

        print("\n== --format json against plain output, 10 MB template")
        path = tmp / "large_10MB.htm"
        large_template(path, 10 * MB)
        medians = {}
        for name, extra in (("text", []), ("json", ["--format", "json"])):
            command = [str(quarnel), "--check", *extra, str(path)]
            for _ in range(args.warmup):
                run(command, env)
            cpus = [run(command, env)[1] for _ in range(args.runs)]
            medians[name] = statistics.median(cpus)
            print(f"{name:>5}: CPU {median_range(cpus, 1000)} ms")
        ratio = medians["json"] / medians["text"]
        print(f"goal: json at most {JSON_GOAL:.0f} times plain: {ratio:.2f} -> "
              f"{'met' if ratio <= JSON_GOAL else 'NOT met'}")
        path.unlink()

        print("\n== peak memory, 16 MB template full of diagnostics")
        path = tmp / "diagnostics_16MB.htm"
        line = "<li>{dede:arclsit/}{dede:arclist orderby='date'/}</li>\n".encode()
        path.write_bytes(line * (16 * MB // len(line)))
        size = path.stat().st_size
        base = peak_rss([str(quarnel), "--version"], env)
        print(f"--version: {base / MB:.1f} MiB")
        for name, extra in (("text", []), ("json", ["--format", "json"])):
            peak = peak_rss([str(quarnel), "--check", *extra, str(path)], env)
            print(f"{name:>5}: {peak / MB:.1f} MiB, {(peak - base) / size:.2f} times the file "
                  f"beyond --version -> {'met' if peak - base <= 3 * size else 'NOT met'}")
        path.unlink()

        print("\n== a folder of 60 ordinary templates against --version")
        folder = tmp / "templets"
        folder.mkdir()
        ordinary_folder(folder)
        total = sum(p.stat().st_size for p in folder.iterdir())
        print(f"60 templates, {total / 1024:.0f} KiB together")
        commands = [("--check DIR", [str(quarnel), "--check", str(folder)]),
                    ("--version", [str(quarnel), "--version"])]
        walls = {name: [] for name, _ in commands}
        cpus = {name: [] for name, _ in commands}
        for i in range(args.warmup * 3 + args.runs * 4):
            for name, command in commands:
                wall, cpu = run(command, env)
                if i >= args.warmup * 3:
                    walls[name].append(wall)
                    cpus[name].append(cpu)
        for name, _ in commands:
            print(f"{name:>12}: wall {median_range(walls[name], 1000)} ms, "
                  f"CPU {median_range(cpus[name], 1000)} ms")
        gap = (statistics.median(walls["--check DIR"]) - statistics.median(walls["--version"])) * 1000
        print(f"goal: within {FOLDER_GOAL_MS:.0f} ms of --version: {gap:.1f} ms -> "
              f"{'met' if gap <= FOLDER_GOAL_MS else 'NOT met'}")
    print(f"\nload average after: {os.getloadavg()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
