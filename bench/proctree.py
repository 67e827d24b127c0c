"""A program's process tree and what it costs in memory, read from /proc."""

import os
import signal
from array import array
from pathlib import Path

PAGE = os.sysconf("SC_PAGE_SIZE")
_PRESENT = 1 << 63
_PFN_MASK = (1 << 55) - 1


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


def _read_kib(path, key):
    try:
        for line in Path(path).read_text().splitlines():
            if line.startswith(key + ":"):
                return int(line.split()[1])
    except (OSError, ValueError, IndexError):
        pass
    return None


def _resident_ranges(pid):
    """(start, end) of every mapping of the process that has pages in memory."""
    ranges, current = [], None
    try:
        lines = Path(f"/proc/{pid}/smaps").read_text().splitlines()
    except OSError:
        return ranges
    for line in lines:
        head = line.split(None, 1)[0]
        if "-" in head and not head.endswith(":"):
            start, end = (int(x, 16) for x in head.split("-"))
            current = (start, end)
        elif head == "Rss:" and current and int(line.split()[1]) > 0:
            ranges.append(current)
    return ranges


def physical_pages(pid):
    """The physical page frames the process has in memory (needs root; empty otherwise)."""
    frames = set()
    try:
        with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
            for start, end in _resident_ranges(pid):
                pagemap.seek(start // PAGE * 8)
                entries = array("Q")
                entries.frombytes(pagemap.read((end - start) // PAGE * 8))
                frames.update(e & _PFN_MASK for e in entries if e & _PRESENT)
    except OSError:
        pass
    frames.discard(0)  # hidden from an unprivileged reader
    return frames


def tree_memory(root):
    """Memory of the process tree now: see memory_of."""
    return memory_of(process_tree(root))


def memory_of(pids):
    """Memory of these processes now: a dict with pss, rss and distinct (physical pages they
    use, each counted once however many of them share it), all in KiB, and the number of
    processes."""
    pss = rss = 0
    frames = set()
    for pid in pids:
        rss += _read_kib(f"/proc/{pid}/status", "VmRSS") or 0
        pss += _read_kib(f"/proc/{pid}/smaps_rollup", "Pss") or 0
        frames |= physical_pages(pid)
    return {"pss": pss, "rss": rss, "distinct": len(frames) * PAGE // 1024, "procs": len(pids)}


def can_read_frames():
    return bool(physical_pages(os.getpid()))


def _start_time(pid):
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
        return stat[stat.rindex(")") + 2:].split()[19]
    except (OSError, IndexError):
        return None


def end_tree(proc):
    """Ends a program started with setsid, with all its helpers."""
    # Noted before anything exits, with start times, so that no pid reused meanwhile by
    # some other program is ever signalled.
    tree = {pid: _start_time(pid) for pid in process_tree(proc.pid)}
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(5)
    except Exception:
        pass
    # Whatever ignored the polite request, including helpers that left the group.
    for pid, started in tree.items():
        if started is not None and _start_time(pid) == started:
            try:
                os.kill(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
    proc.wait()


def processes_with_home(home):
    """Every process whose environment names `home` as HOME: what a program started with that
    home launched on its behalf, in its own session or not (a session bus daemon)."""
    wanted = f"HOME={home}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            environ = Path(f"/proc/{entry}/environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if wanted in environ:
            found.append(int(entry))
    return found


def end_processes_with_home(home):
    """Ends every process that still runs with `home` as HOME; returns their command names."""
    left = {pid: (_start_time(pid), _command(pid)) for pid in processes_with_home(home)}
    for pid, (started, _) in left.items():
        if started is not None and _start_time(pid) == started:
            try:
                os.kill(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
    return sorted(command for _, command in left.values())


def _command(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return "?"
