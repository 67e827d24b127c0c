#!/usr/bin/env python3
"""`Quarnel --lsp` against its goals: start-up, diagnostics and completion on a 1 MB template, memory.

- start: from launching `Quarnel --lsp` to the answer to `initialize`, against the whole
  run of `Quarnel --version`, interleaved; goal: within 10 ms of it (medians).
- open: a 1 MB template from didOpen to its diagnostics; goal: 100 ms.
- diagnostics: a one-character change (typed, then deleted, at a random place) to the
  diagnostics published for it; goal: median 20 ms, p99 50 ms.
- completion: 1,000 requests at random places of that template, each from sending to the
  answer; goal: p99 under 5 ms.
- outline: documentSymbol on that template; goal: 50 ms.
- one long line: 340 KB on a single line with 20,000 diagnostics, a change to its
  diagnostics; goal: 100 ms.
- memory: the server's resident set (VmRSS) with the 1 MB document open, after all of the
  above; goal: under 30 MiB.
Every time runs from sending to the arrival of the answer's last byte: what the server and the
pipe take. How long this script then takes to decode the answer's JSON (Python's decoder,
slower than an editor's on megabytes) is printed beside as "decoding" and not counted.
With --previous BUILD the same figures are taken from that build's Quarnel in the same run,
one after the other, and both are printed with the load average.
Standard library only; the templates are generated (seeded), nothing is read from the network.
"""

import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import time
from pathlib import Path

from terminalrun import built_quarnel, without_display

REPO = Path(__file__).resolve().parent.parent
URI = "file:///bench/index.htm"

# One part of a home page, repeated with varying numbers up to the size asked for: blocks
# with inner rows, page fields, site settings, Chinese text, plain HTML.
PART = """<div class="box box-{n}">
  <h2><a href="{{dede:field.typeurl/}}">{{dede:field.typename/}} 栏目 {n}</a></h2>
  {{dede:arclist typeid='{n}' row='10' titlelen='48' orderby='pubdate' flag='c'}}
  <li><span>[field:pubdate function="MyDate('m-d',@me)"/]</span>
      <a href="[field:arcurl/]" title="[field:title/]">[field:title/]</a></li>
  {{/dede:arclist}}
  <p>最新动态：本站共收录文档，欢迎访问 {{dede:global.cfg_webname/}}。这里是一段较长的中文说明文字，
  用来模拟真实模板里的正文、导航和版权信息。</p>
  {{dede:channel type='son' typeid='{n}' row='8'}}<a href='[field:typelink/]'>[field:typename/]</a>{{/dede:channel}}
  <script>var config = {{ id: {n}, items: [1, 2, 3] }};</script>
</div>
"""


def template(size):
    parts, total, n = [], 0, 1
    while total < size:
        part = PART.format(n=n)
        parts.append(part)
        total += len(part.encode())
        n += 1
    return "".join(parts)


class Server:
    def __init__(self, quarnel):
        self.process = subprocess.Popen([str(quarnel), "--lsp"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 0

    def send(self, message):
        body = json.dumps(dict(message, jsonrpc="2.0")).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def read(self):
        """The next message. Sets `received`, the time its last byte arrived, and `decoding`,
        the milliseconds this client then took to decode its JSON."""
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the server closed its output")
            if line in (b"\r\n", b"\n"):
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        body = self.process.stdout.read(length)
        self.received = time.perf_counter()
        message = json.loads(body)
        self.decoding = (time.perf_counter() - self.received) * 1000
        return message

    def request(self, method, params):
        self.next_id += 1
        self.send({"id": self.next_id, "method": method, "params": params})
        while True:
            message = self.read()
            if message.get("id") == self.next_id and "method" not in message:
                return message

    def wait_for_diagnostics(self, version):
        while True:
            message = self.read()
            if (message.get("method") == "textDocument/publishDiagnostics"
                    and message["params"].get("version") == version):
                return message["params"]["diagnostics"]

    def rss_kib(self):
        for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return 0

    def cpu_ms(self):
        """User and system time the server has used so far."""
        fields = Path(f"/proc/{self.process.pid}/stat").read_text().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

    def close(self):
        self.request("shutdown", None)
        self.send({"method": "exit"})
        self.process.wait(10)


def initialize_params():
    return {"processId": os.getpid(), "rootUri": None, "capabilities": {}}


def start_ms(quarnel):
    start = time.perf_counter()
    server = Server(quarnel)
    server.request("initialize", initialize_params())
    elapsed = (time.perf_counter() - start) * 1000
    server.close()
    return elapsed


def version_ms(quarnel, env):
    start = time.perf_counter()
    subprocess.run([str(quarnel), "--version"], stdout=subprocess.DEVNULL, env=env, check=True)
    return (time.perf_counter() - start) * 1000


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def position_of(lines, offset):
    """The protocol position (line, UTF-16 units) of a character offset into the text."""
    for number, line in enumerate(lines):
        if offset <= len(line):
            return {"line": number, "character": len(line[:offset].encode("utf-16-le")) // 2}
        offset -= len(line) + 1
    return {"line": len(lines) - 1, "character": 0}


def report_start(quarnel, env, runs):
    starts, versions = [], []
    for run in range(runs + 2):
        s, v = start_ms(quarnel), version_ms(quarnel, env)
        if run >= 2:  # warm-up
            starts.append(s)
            versions.append(v)
    gap = statistics.median(starts) - statistics.median(versions)
    print(f"start to initialize answered: median {statistics.median(starts):.2f} ms "
          f"(min {min(starts):.2f}, max {max(starts):.2f}); Quarnel --version: median "
          f"{statistics.median(versions):.2f} ms; difference {gap:+.2f} ms "
          f"(goal within 10 ms: {'met' if gap <= 10 else 'NOT met'})")


# An unknown tag and some text: one diagnostic every 17 bytes.
LONG_LINE_PART = "{dede:foo/} 中ab"


def timed_changes(server, lines, text, count, version):
    """Times `count` pairs of one-character changes; returns the times and the last version."""
    changes, decodings = [], []
    for _ in range(count):
        at = position_of(lines, random.randrange(len(text)))
        for change in ({"range": {"start": at, "end": at}, "text": "x"},
                       {"range": {"start": at, "end": {"line": at["line"],
                                                       "character": at["character"] + 1}},
                        "text": ""}):
            version += 1
            start = time.perf_counter()
            server.send({"method": "textDocument/didChange", "params": {
                "textDocument": {"uri": URI, "version": version}, "contentChanges": [change]}})
            server.wait_for_diagnostics(version)
            changes.append((server.received - start) * 1000)
            decodings.append(server.decoding)
    return changes, statistics.median(decodings), version


def opened(quarnel, text):
    """A server with `text` open; returns it, the milliseconds to the first diagnostics and
    how many there were."""
    server = Server(quarnel)
    server.request("initialize", initialize_params())
    server.send({"method": "initialized", "params": {}})
    start = time.perf_counter()
    server.send({"method": "textDocument/didOpen", "params": {"textDocument": {
        "uri": URI, "languageId": "html", "version": 1, "text": text}}})
    found = server.wait_for_diagnostics(1)
    return server, (server.received - start) * 1000, len(found)


def measure(quarnel, args):
    """The figures for one build, as (name, value, goal met) rows."""
    random.seed(20)
    text = template(args.size)
    lines = text.split("\n")
    rows = []
    opens = []
    for _ in range(args.opens):
        server, ms, found = opened(quarnel, text)
        opens.append(ms)
        server.close()
    server, ms, found = opened(quarnel, text)
    opens.append(ms)
    cpu = server.cpu_ms()
    rows.append(("1 MB template: open to diagnostics (median)", statistics.median(opens),
                 100, f"{found} diagnostics; last open's CPU, start included, {cpu:.0f} ms"))

    cpu_before = server.cpu_ms()
    changes, decoding, _ = timed_changes(server, lines, text, args.changes, 1)
    cpu = (server.cpu_ms() - cpu_before) / len(changes)
    rows.append(("change to diagnostics, median", statistics.median(changes), 20,
                 f"CPU {cpu:.1f} ms per change; decoding {decoding:.1f} ms"))
    rows.append(("change to diagnostics, p99", percentile(changes, 0.99), 50,
                 f"{len(changes)} changes"))

    completions = []
    for _ in range(args.completions):
        at = position_of(lines, random.randrange(len(text)))
        start = time.perf_counter()
        server.request("textDocument/completion", {"textDocument": {"uri": URI}, "position": at})
        completions.append((server.received - start) * 1000)
    rows.append(("completion, p99", percentile(completions, 0.99), 5,
                 f"median {statistics.median(completions):.2f} ms"))

    outlines, decodings = [], []
    cpu_before = server.cpu_ms()
    for _ in range(5):
        start = time.perf_counter()
        answer = server.request("textDocument/documentSymbol", {"textDocument": {"uri": URI}})
        outlines.append((server.received - start) * 1000)
        decodings.append(server.decoding)
    cpu = (server.cpu_ms() - cpu_before) / len(outlines)
    rows.append(("outline (median of 5)", statistics.median(outlines), 50,
                 f"{len(answer.get('result') or [])} symbols; CPU {cpu:.1f} ms; "
                 f"decoding {statistics.median(decodings):.1f} ms"))
    rss = server.rss_kib() / 1024
    server.close()

    line = LONG_LINE_PART * (340_000 // len(LONG_LINE_PART.encode()))
    server, ms, found = opened(quarnel, line)
    cpu_before = server.cpu_ms()
    long_changes, decoding, _ = timed_changes(server, [line], line, args.long_changes, 1)
    cpu = (server.cpu_ms() - cpu_before) / len(long_changes)
    rows.append(("340 KB on one line: change to diagnostics, median",
                 statistics.median(long_changes), 100,
                 f"{found} diagnostics; CPU {cpu:.1f} ms per change; decoding {decoding:.1f} ms"))
    server.close()
    rows.append(("resident memory, 1 MB template open (MiB)", rss, 30, ""))
    return rows


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"))
    p.add_argument("--previous", help="a build folder of an earlier commit to measure too")
    p.add_argument("--runs", type=int, default=20, help="start-up runs (default: %(default)s)")
    p.add_argument("--opens", type=int, default=4, help="opens of the template (default: %(default)s)")
    p.add_argument("--changes", type=int, default=50, help="one-character changes (default: %(default)s)")
    p.add_argument("--long-changes", type=int, default=5,
                   help="changes on the long line (default: %(default)s)")
    p.add_argument("--completions", type=int, default=1000, help="completion requests (default: %(default)s)")
    p.add_argument("--size", type=int, default=1 << 20, help="template bytes (default: %(default)s)")
    args = p.parse_args()
    builds = [("this build", built_quarnel(args.build))]
    if args.previous:
        builds.append(("previous build", built_quarnel(args.previous)))
    env = without_display()
    os.environ.clear()
    os.environ.update(env)

    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    if args.runs > 0:
        for name, quarnel in builds:
            print(f"{name}: ", end="")
            report_start(quarnel, env, args.runs)
    figures = [(name, measure(quarnel, args)) for name, quarnel in builds]
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())
    header = "| measure | " + " | ".join(name for name, _ in figures) + " | goal |"
    print(header)
    print("|---" * (len(figures) + 2) + "|")
    for i, (label, _, goal, _) in enumerate(figures[0][1]):
        cells = []
        for _, rows in figures:
            _, value, _, note = rows[i]
            met = "met" if value <= goal else "NOT met"
            cells.append(f"{value:.2f} ({met}{'; ' + note if note else ''})")
        print(f"| {label} | " + " | ".join(cells) + f" | {goal} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
