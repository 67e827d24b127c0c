"""Running a program for a benchmark: a private Xvfb display, a fresh home, a launch with setsid
(its own process group and terminal session), and waiting for a condition while the program lives."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import proctree
import xprobe

POLL = 0.002  # seconds between looks at the screen


class BenchError(Exception):
    pass


class Xvfb:
    """A private X server with a black root, so that an unpainted window is uniform."""

    def __init__(self):
        if shutil.which("Xvfb") is None:
            raise BenchError("Xvfb not found; install with: apt-get install -y --no-install-recommends xvfb")
        read, write = os.pipe()
        self._proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp", "-br"], pass_fds=(write,),
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.stop()
            raise BenchError("Xvfb did not start")
        self.name = f":{number}"
        self.display = xprobe.Display(self.name)
        self.display.watch_maps()

    def stop(self):
        if self._proc.poll() is None:
            self._proc.terminate()
            try:
                self._proc.wait(5)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()


@contextlib.contextmanager
def fresh_home():
    """An environment with an empty HOME and XDG folders, removed afterwards together with
    every process still running under that HOME. No program is given a session bus to
    launch or a disk cache for shaders, as Quarnel gives itself none, so that a bare
    program compared with it leaves nothing behind either."""
    home = Path(tempfile.mkdtemp(prefix="quarnel-bench-"))
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "QT_", "QTWEBENGINE_", "DISPLAY"))}
    env.update(QT_QPA_PLATFORM="xcb", HOME=str(home), QT_DISABLE_SHADER_DISK_CACHE="1",
               MESA_SHADER_CACHE_DISABLE="true")
    env.setdefault("DBUS_SESSION_BUS_ADDRESS", "disabled:")
    for var, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_CACHE_HOME", ".cache"),
                     ("XDG_DATA_HOME", ".local/share"), ("XDG_STATE_HOME", ".local/state"),
                     ("XDG_RUNTIME_DIR", "runtime")):
        (home / sub).mkdir(parents=True, mode=0o700)
        env[var] = str(home / sub)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    try:
        yield env
    finally:
        left = proctree.end_processes_with_home(home)
        if left:
            print(f"warning: processes outlived the program and were ended: {', '.join(left)}",
                  flush=True)
        shutil.rmtree(home, ignore_errors=True)


def launch(command, env, display, stdin=subprocess.DEVNULL, stdout=None):
    """Starts the command; returns the process and the monotonic time just before."""
    start = time.monotonic()
    proc = subprocess.Popen([str(c) for c in command], env=dict(env, DISPLAY=display),
                            cwd=env["HOME"], stdin=stdin,
                            stdout=stdout if stdout is not None else subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    return proc, start


def wait_for(condition, proc, timeout, what):
    """Polls `condition` until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if proc.poll() is not None:
            raise BenchError(f"the program exited with {proc.returncode} while waiting for {what}")
        if time.monotonic() > deadline:
            raise BenchError(f"no {what} after {timeout:g} s")
        time.sleep(POLL)


def interleaved(measures, runs, warmup, describe):
    """Measures every subject once per round, the subjects alternating so that drift on the
    machine falls on all of them alike. `measures` maps a subject's name to a function that
    measures it once; `describe` turns one result into a line. Warm-up rounds are printed
    but not kept. Returns {name: [result of each measured round]}."""
    results = {name: [] for name in measures}
    for i in range(-warmup, runs):
        tag = "warm-up" if i < 0 else f"run {i + 1}"
        for name, measure in measures.items():
            result = measure()
            print(f"{tag:>8} {name:<9} {describe(result)}", flush=True)
            if i >= 0:
                results[name].append(result)
    return results


def run_interleaved(make_measures, runs, warmup, describe):
    """Starts a private Xvfb, measures the subjects on it interleaved (see `interleaved`) and
    stops it. `make_measures(xvfb)` gives the measures. Returns the results and the machine's
    load average before and after."""
    xvfb = Xvfb()
    loads = [os.getloadavg()[0]]
    try:
        print(f"Xvfb on {xvfb.name}", flush=True)
        results = interleaved(make_measures(xvfb), runs, warmup, describe)
    finally:
        xvfb.stop()
    loads.append(os.getloadavg()[0])
    return results, loads
