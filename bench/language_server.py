#!/usr/bin/env python3
"""`Quarnel --lsp` against its goals: start-up, diagnostics and completion on a 1 MB template, memory.

- start: from launching `Quarnel --lsp` to the answer to `initialize`, against the whole
  run of `Quarnel --version`, interleaved; goal: within 10 ms of it (medians).
- diagnostics: a 1 MB template open; a one-character change (typed, then deleted, at a
  random place) to the diagnostics published for it; goal: under 50 ms (median and max).
- completion: 1,000 requests at random places of that template, each from sending to the
  answer; goal: p99 under 5 ms.
- memory: the server's resident set (VmRSS) with that document open, after all of the
  above; goal: under 30 MiB.
Standard library only; the template is generated (seeded), nothing is read from the network.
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
        return json.loads(self.process.stdout.read(length))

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


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=str(REPO / "build"))
    p.add_argument("--runs", type=int, default=20, help="start-up runs (default: %(default)s)")
    p.add_argument("--changes", type=int, default=50, help="one-character changes (default: %(default)s)")
    p.add_argument("--completions", type=int, default=1000, help="completion requests (default: %(default)s)")
    p.add_argument("--size", type=int, default=1 << 20, help="template bytes (default: %(default)s)")
    args = p.parse_args()
    quarnel = built_quarnel(args.build)
    env = without_display()
    os.environ.clear()
    os.environ.update(env)
    random.seed(20)

    if args.runs > 0:
        report_start(quarnel, env, args.runs)
    text = template(args.size)
    lines = text.split("\n")
    server = Server(quarnel)
    server.request("initialize", initialize_params())
    server.send({"method": "initialized", "params": {}})
    server.send({"method": "textDocument/didOpen", "params": {"textDocument": {
        "uri": URI, "languageId": "html", "version": 1, "text": text}}})
    found = server.wait_for_diagnostics(1)
    print(f"template: {len(text.encode())} bytes, {len(lines)} lines, {len(found)} diagnostics")

    changes = []
    version = 1
    cpu_before = server.cpu_ms()
    for _ in range(args.changes):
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
            changes.append((time.perf_counter() - start) * 1000)
    cpu = (server.cpu_ms() - cpu_before) / len(changes)
    print(f"change to diagnostics: median {statistics.median(changes):.2f} ms, p99 "
          f"{percentile(changes, 0.99):.2f}, max {max(changes):.2f} ({len(changes)} changes; "
          f"goal under 50 ms: {'met' if max(changes) < 50 else 'NOT met'}); the server's "
          f"CPU time per change {cpu:.1f} ms")

    completions, offered = [], 0
    cpu_before = server.cpu_ms()
    for _ in range(args.completions):
        at = position_of(lines, random.randrange(len(text)))
        start = time.perf_counter()
        answer = server.request("textDocument/completion",
                                {"textDocument": {"uri": URI}, "position": at})
        completions.append((time.perf_counter() - start) * 1000)
        offered += bool(answer.get("result"))
    cpu = (server.cpu_ms() - cpu_before) / len(completions)
    p99 = percentile(completions, 0.99)
    print(f"completion: median {statistics.median(completions):.3f} ms, p99 {p99:.3f}, max "
          f"{max(completions):.3f} ({len(completions)} requests, {offered} with items; "
          f"goal p99 under 5 ms: {'met' if p99 < 5 else 'NOT met'}); the server's CPU time "
          f"per request {cpu:.3f} ms")

    rss = server.rss_kib() / 1024
    print(f"resident memory with the template open: {rss:.1f} MiB "
          f"(goal under 30 MiB: {'met' if rss < 30 else 'NOT met'})")
    server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
