#!/usr/bin/env python3
"""Start-up time and memory of Quarnel against a bare dialog with the same three web panes.

Each program is started N times under a private Xvfb display. Start-up is the wall time
from launch until its window is mapped and viewable; memory is the summed Pss of the
process and all its descendants (the web engine helpers included) after a settle time.
Standard library only; needs Xvfb and xwininfo (Debian: xvfb, x11-utils).
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent

# Ratios Quarnel / baseline that count as "as cheap as the floor".
STARTUP_GOAL = 1.2
MEMORY_GOAL = 1.1


class BenchError(Exception):
    pass


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"),
                   help="build folder holding Quarnel and bench/quarnel_baseline (default: %(default)s)")
    p.add_argument("--runs", type=int, default=7, help="measured runs per program (default: %(default)s)")
    p.add_argument("--warmup", type=int, default=1,
                   help="unmeasured runs per program first, to fill the file cache (default: %(default)s)")
    p.add_argument("--settle", type=float, default=3.0,
                   help="seconds between the window showing and reading memory (default: %(default)s)")
    p.add_argument("--timeout", type=float, default=60.0,
                   help="seconds to wait for a window before giving up (default: %(default)s)")
    p.add_argument("--poll-ms", type=float, default=5.0, help="window poll interval (default: %(default)s)")
    p.add_argument("--display", type=int, default=97, help="first display number to try (default: %(default)s)")
    args = p.parse_args()
    if args.runs < 1:
        p.error("--runs must be at least 1")
    return args


def find_programs(build):
    build = Path(build).resolve()
    programs = [("Quarnel", "Quarnel", build / "Quarnel"),
                ("baseline", "Baseline", build / "bench" / "quarnel_baseline")]
    for _, _, path in programs:
        if not os.access(path, os.X_OK):
            raise BenchError(f"{path} is missing; build it with: cmake --build {build} --target benchmarks")
    return programs


def check_tools():
    missing = [t for t in ("Xvfb", "xwininfo") if shutil.which(t) is None]
    if missing:
        raise BenchError(f"{', '.join(missing)} not found; install with: "
                         "apt-get install -y --no-install-recommends x11-utils xvfb")


# ---- the X server ----------------------------------------------------------------------

def free_display(first):
    for n in range(first, first + 100):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    raise BenchError(f"no free display number from :{first}")


def start_xvfb(first):
    n = free_display(first)
    log = tempfile.TemporaryFile()
    proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
    env = dict(os.environ, DISPLAY=f":{n}")
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            log.seek(0)
            raise BenchError(f"Xvfb :{n} exited: {log.read().decode(errors='replace')[-500:]}")
        ready = subprocess.run(["xwininfo", "-root"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL).returncode == 0
        if ready:
            return proc, n
        time.sleep(0.05)
    stop_process(proc)
    raise BenchError(f"Xvfb :{n} did not come up")


def stop_process(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# ---- processes and memory --------------------------------------------------------------

def all_processes():
    """pid -> (ppid, session id) for every process now alive."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            stat = Path(f"/proc/{entry}/stat").read_text()
        except OSError:
            continue
        # The command name may hold spaces and parentheses: fields start after the last ')'.
        fields = stat[stat.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), int(fields[3]))
    return table


def process_tree(root):
    """The root and all its descendants; also anything left in its session, in case a helper
    was re-parented after its parent exited."""
    table = all_processes()
    children = {}
    for pid, (ppid, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    tree, todo = set(), [root]
    while todo:
        pid = todo.pop()
        if pid in tree or pid not in table:
            continue
        tree.add(pid)
        todo.extend(children.get(pid, []))
    tree.update(pid for pid, (_, sid) in table.items() if sid == root)
    return sorted(tree)


def read_kib(path, key):
    try:
        for line in Path(path).read_text().splitlines():
            if line.startswith(key + ":"):
                return int(line.split()[1])
    except (OSError, ValueError, IndexError):
        pass
    return None


def foreign_engine_helpers(ours):
    """Web engine helpers that are not ours: they share the engine's library pages with our
    processes, which lowers our Pss (though not our RSS)."""
    count = 0
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) not in ours:
            try:
                if b"QtWebEngineProcess" in Path(f"/proc/{entry}/cmdline").read_bytes():
                    count += 1
            except OSError:
                pass
    return count


def tree_memory(root):
    """(Pss KiB, RSS KiB, process count, whether any process fell back to RSS, number of
    other programs' web engine helpers)."""
    pss_total = rss_total = 0
    fell_back = False
    pids = process_tree(root)
    foreign = foreign_engine_helpers(set(pids))
    for pid in pids:
        rss = read_kib(f"/proc/{pid}/status", "VmRSS") or 0
        pss = read_kib(f"/proc/{pid}/smaps_rollup", "Pss")
        if pss is None:
            pss, fell_back = rss, True
        pss_total += pss
        rss_total += rss
    return pss_total, rss_total, len(pids), fell_back, foreign


def start_time(pid):
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
        return stat[stat.rindex(")") + 2:].split()[19]
    except (OSError, IndexError):
        return None


def end_tree(proc):
    # Noted before anything exits, with start times, so that no pid reused meanwhile by
    # some other program is ever signalled.
    tree = {pid: start_time(pid) for pid in process_tree(proc.pid)}
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        pass
    # Whatever ignored the polite request, including helpers that left the group.
    for pid, started in tree.items():
        if started is not None and start_time(pid) == started:
            try:
                os.kill(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
    proc.wait()


# ---- one run ---------------------------------------------------------------------------

GEOMETRY = re.compile(r"^\s*(Width|Height):\s*(\d+)", re.M)


class WindowWatch:
    """Finds the program's top-level window and tells when it is viewable.

    Qt also gives its unmapped 1x1 client-leader window the application name, which for
    Quarnel is the caption too, so "xwininfo -name" alone could lock onto the wrong one: the
    window is picked from the tree by name and a non-empty class, then watched by id."""

    def __init__(self, caption, env):
        self.env = env
        self.window_id = None
        self.line = re.compile(r"^\s*(0x[0-9a-f]+) " + re.escape(f'"{caption}"') + r': \("', re.M)

    def _xwininfo(self, *args):
        return subprocess.run(["xwininfo", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout

    def viewable_size(self):
        """"WxH" once the window is mapped and viewable, else None."""
        if self.window_id is None:
            found = self.line.search(self._xwininfo("-root", "-tree"))
            if not found:
                return None
            self.window_id = found.group(1)
        out = self._xwininfo("-id", self.window_id)
        if "Map State: IsViewable" not in out:
            return None
        size = dict(GEOMETRY.findall(out))
        return f"{size.get('Width', '?')}x{size.get('Height', '?')}"


def run_once(exe, caption, display, args):
    home = Path(tempfile.mkdtemp(prefix="quarnel-bench-"))
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "QT_", "QTWEBENGINE_"))}
    env.update(DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb", HOME=str(home))
    for var, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_CACHE_HOME", ".cache"),
                     ("XDG_DATA_HOME", ".local/share"), ("XDG_STATE_HOME", ".local/state"),
                     ("XDG_RUNTIME_DIR", "runtime")):
        (home / sub).mkdir(parents=True, mode=0o700)
        env[var] = str(home / sub)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    log_path = home / "output.log"
    poll = args.poll_ms / 1000
    try:
        with open(log_path, "wb") as log:
            start = time.monotonic()
            proc = subprocess.Popen([str(exe)], env=env, cwd=home, stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=log, start_new_session=True)
        try:
            watch = WindowWatch(caption, env)
            size = None
            while size is None:
                size = watch.viewable_size()
                shown = time.monotonic()
                if size is None:
                    if proc.poll() is not None:
                        raise BenchError(f"{exe.name} exited with {proc.returncode} before its "
                                         f"window showed:\n{log_path.read_text(errors='replace')[-1500:]}")
                    if shown - start > args.timeout:
                        raise BenchError(f"no viewable window named {caption!r} after {args.timeout} s")
                    time.sleep(poll)
            time.sleep(args.settle)
            if proc.poll() is not None:
                raise BenchError(f"{exe.name} exited with {proc.returncode} during the settle time")
            pss, rss, count, fell_back, foreign = tree_memory(proc.pid)
        finally:
            end_tree(proc)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return {"startup": shown - start, "pss": pss, "rss": rss, "procs": count,
            "fell_back": fell_back, "foreign": foreign, "size": size}


# ---- report ----------------------------------------------------------------------------

def summary(values):
    return statistics.median(values), min(values), max(values)


def report(results, programs, args):
    print()
    load = " ".join(f"{x:.2f}" for x in os.getloadavg())
    print(f"{args.runs} runs each, settle {args.settle:g} s, {os.cpu_count()} cores, "
          f"load average now {load} (other work on the machine skews start-up)")
    print(f"{'program':<9} {'window':>8}  {'start-up s: median [min-max]':<28}  "
          f"{'Pss MiB: median [min-max]':<27}  {'RSS MiB':>7}  {'procs':>5}")
    med = {}
    for name, _, _ in programs:
        runs = results[name]
        s = summary([r["startup"] for r in runs])
        m = summary([r["pss"] / 1024 for r in runs])
        rss = statistics.median(r["rss"] / 1024 for r in runs)
        procs = statistics.median(r["procs"] for r in runs)
        med[name] = (s[0], m[0], rss)
        startup = f"{s[0]:.3f} [{s[1]:.3f}-{s[2]:.3f}]"
        memory = f"{m[0]:.1f} [{m[1]:.1f}-{m[2]:.1f}]"
        print(f"{name:<9} {runs[0]['size']:>8}  {startup:<28}  {memory:<27}  {rss:>7.1f}  {procs:>5g}")
    if any(r["fell_back"] for runs in results.values() for r in runs):
        print("note: some processes had no smaps_rollup; their RSS was counted instead of Pss")
    foreign = max(r["foreign"] for runs in results.values() for r in runs)
    if foreign:
        print(f"warning: up to {foreign} web engine helpers of other programs were running; they "
              "share the engine's pages, so Pss figures are lower than on an idle machine")
    startup_ratio = med["Quarnel"][0] / med["baseline"][0]
    memory_ratio = med["Quarnel"][1] / med["baseline"][1]
    print()
    print(f"start-up Quarnel/baseline: {startup_ratio:.2f}x")
    print(f"memory   Quarnel/baseline: {memory_ratio:.2f}x "
          f"(RSS, for reference: {med['Quarnel'][2] / med['baseline'][2]:.2f}x)")
    print()
    for label, ratio, goal in (("start-up", startup_ratio, STARTUP_GOAL),
                               ("memory", memory_ratio, MEMORY_GOAL)):
        verdict = "met" if ratio <= goal else "MISSED"
        print(f"goal: {label} within {goal:g}x: {verdict} ({ratio:.2f}x)")


def main():
    args = parse_args()
    try:
        check_tools()
        programs = find_programs(args.build)
        xvfb, display = start_xvfb(args.display)
    except BenchError as e:
        print(f"startup_memory: {e}", file=sys.stderr)
        return 2
    results = {name: [] for name, _, _ in programs}
    try:
        print(f"Xvfb on :{display}")
        # Alternate the programs so drift on the machine falls on both alike.
        for i in range(-args.warmup, args.runs):
            for name, caption, exe in programs:
                r = run_once(exe, caption, display, args)
                tag = "warm-up" if i < 0 else f"run {i + 1}"
                print(f"{tag:>8} {name:<9} start-up {r['startup']:.3f} s  Pss {r['pss'] / 1024:7.1f} MiB"
                      f"  RSS {r['rss'] / 1024:7.1f} MiB  {r['procs']} processes  window {r['size']}"
                      + (f"  ({r['foreign']} foreign engine helpers)" if r["foreign"] else ""),
                      flush=True)
                if i >= 0:
                    results[name].append(r)
    except BenchError as e:
        print(f"startup_memory: {e}", file=sys.stderr)
        return 2
    finally:
        stop_process(xvfb)
    report(results, programs, args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
