#!/usr/bin/env python3
"""Starts Quarnel as a normal user with the web engine's sandbox on and checks that its
renderers are sandboxed: seccomp-bpf filtering (Seccomp: 2 in /proc/PID/status) inside a
user namespace of their own. Then starts it with the sandbox switched off and checks that
the same look finds no sandboxed process, so the check can tell the two apart.

As root, the test runs the program as the system user quarneltest, created when missing.
Exits 77 (skipped) with the reason when the sandbox cannot run on this machine.

Usage: sandbox_on.py PATH_TO_QUARNEL
"""
import os
import pathlib
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TEST_USER = "quarneltest"
SKIPPED = 77


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIPPED)


def fail(reason):
    print(f"FAIL: {reason}")
    sys.exit(1)


def run_as():
    """The setpriv prefix that runs a command as the test user, or [] when not root."""
    if os.geteuid() != 0:
        return []
    try:
        pwd.getpwnam(TEST_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                        "/usr/sbin/nologin", TEST_USER], check=True)
    return ["setpriv", f"--reuid={TEST_USER}", f"--regid={TEST_USER}", "--init-groups"]


def descendants(pid):
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                status = (entry / "status").read_text()
            except OSError:
                continue
            ppid = int(next(l.split()[1] for l in status.splitlines() if l.startswith("PPid:")))
            children.setdefault(ppid, []).append(int(entry.name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def sandboxed(pid, program_userns):
    """Whether the process filters its system calls with seccomp-bpf inside a user namespace
    other than the program's."""
    try:
        status = pathlib.Path(f"/proc/{pid}/status").read_text()
        userns = os.readlink(f"/proc/{pid}/ns/user")
    except OSError:
        return False
    return "\nSeccomp:\t2\n" in status and userns != program_userns


def sanitizer_options(folder):
    """The sanitizers' options with their reports written where the test user may write."""
    env = {}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        options = [o for o in os.environ.get(name, "").split(":")
                   if o and not o.startswith("log_path=")]
        if name in os.environ:
            env[name] = ":".join(options + [f"log_path={folder}/report"])
    return env


def look(exe, prefix, sandbox_on, seconds):
    """Runs the program; returns the sandboxed processes seen among its descendants (waits
    for the first one up to `seconds`) and the sanitizer reports it wrote."""
    home = pathlib.Path(tempfile.mkdtemp(prefix="quarnel-sandbox-"))
    try:
        if prefix:
            shutil.chown(home, TEST_USER, TEST_USER)
        os.chmod(home, 0o700)
        env = {k: v for k, v in os.environ.items() if k != "QTWEBENGINE_DISABLE_SANDBOX"}
        env.update(HOME=str(home), XDG_RUNTIME_DIR=str(home), XDG_CONFIG_HOME=str(home),
                   XDG_CACHE_HOME=str(home), XDG_DATA_HOME=str(home),
                   QT_QPA_PLATFORM="offscreen", **sanitizer_options(home))
        if not sandbox_on:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        program = subprocess.Popen(prefix + [exe], env=env, cwd=home,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            program_userns = os.readlink(f"/proc/{program.pid}/ns/user")
            deadline = time.monotonic() + seconds
            found = []
            while time.monotonic() < deadline and program.poll() is None:
                found = [p for p in descendants(program.pid) if sandboxed(p, program_userns)]
                if found:
                    break
                time.sleep(0.5)
            if program.poll() is not None:
                fail(f"the program ended by itself with status {program.returncode}")
            return found, [f.read_text() for f in home.glob("report.*")]
        finally:
            program.send_signal(signal.SIGKILL)
            program.wait()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    exe = os.path.abspath(sys.argv[1])
    prefix = run_as()
    if subprocess.run(prefix + ["unshare", "--user", "true"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        skip("unprivileged user namespaces are off here (user.max_user_namespaces or the "
             "kernel's unprivileged_userns_clone); the engine's sandbox needs them and "
             "Debian's QtWebEngine has no setuid helper to fall back on")

    sandboxed_on, reports = look(exe, prefix, sandbox_on=True, seconds=60)
    print(f"sandbox on: {len(sandboxed_on)} sandboxed renderer process(es)")
    sandboxed_off, more = look(exe, prefix, sandbox_on=False, seconds=10)
    print(f"sandbox off: {len(sandboxed_off)} sandboxed process(es)")
    for report in reports + more:
        print(report)
    if reports or more:
        fail("the sanitizers reported on the program")
    if not sandboxed_on:
        fail("no renderer of the program runs under seccomp in a user namespace of its own")
    if sandboxed_off:
        fail("the check finds sandboxed processes even with the sandbox off")
    print("PASS: the renderers run sandboxed")


if __name__ == "__main__":
    main()
