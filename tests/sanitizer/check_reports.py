#!/usr/bin/env python3
"""Reads the sanitizer reports a run left in a folder and decides whether the run is clean.

Every report of AddressSanitizer or UndefinedBehaviorSanitizer fails the run. A leak that
LeakSanitizer reports fails it too, unless no frame of its stack is ours (a file or binary
under the source tree) and a frame matches a line of the suppressions file, which names
the web engine's, fontconfig's and Mesa's own leaks. So a report with a frame of ours is
never suppressed, however deep in a library the allocation happened.

That rule holds because every frame of ours names its file: our code is built into our
executables and the windows module, and in this build they unload no library before the
leak check at exit (tests/sanitizer/KeepLibrariesLoaded.cpp). An address in no module is
then only the unwinder's guess past a library frame without a frame pointer, never ours.

Usage: check_reports.py REPORT_FOLDER SOURCE_DIR SUPPRESSIONS_FILE
"""
import pathlib
import re
import sys

LEAK_HEAD = re.compile(r"^(Direct|Indirect) leak of (\d+) byte\(s\) in (\d+) object\(s\)")
FRAME = re.compile(r"^\s+#\d+ ")
ERROR_HEAD = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")


def suppressions(path):
    patterns = []
    for line in path.read_text().splitlines():
        line = line.strip()
        if line.startswith("leak:"):
            patterns.append(line[len("leak:"):])
    return patterns


def leak_blocks(lines):
    """(heading, frames) for each leak of a LeakSanitizer report."""
    blocks = []
    for line in lines:
        if LEAK_HEAD.match(line):
            blocks.append((line, []))
        elif blocks and FRAME.match(line):
            blocks[-1][1].append(line.strip())
    return blocks


def main():
    folder, source_dir, supp_file = (pathlib.Path(a) for a in sys.argv[1:4])
    ours = str(source_dir.resolve()) + "/"
    patterns = suppressions(supp_file)
    suppressed = {p: [0, 0] for p in patterns}  # pattern: leaks, bytes
    failures = []
    reports = sorted(folder.glob("report.*")) if folder.is_dir() else []
    for report in reports:
        lines = report.read_text(errors="replace").splitlines()
        for line in lines:
            if ERROR_HEAD.search(line) and "LeakSanitizer" not in line:
                failures.append(f"{report.name}: {line.strip()}")
        for heading, frames in leak_blocks(lines):
            if any(ours in frame for frame in frames):
                failures.append(f"{report.name}: a leak through our code: {heading}\n  " +
                                "\n  ".join(frames))
                continue
            # Named after the innermost frame a line names: whose code allocated it.
            match = next((p for f in frames for p in patterns if p in f), None)
            if match is None:
                failures.append(f"{report.name}: a leak no suppression names: {heading}\n  " +
                                "\n  ".join(frames))
                continue
            suppressed[match][0] += 1
            suppressed[match][1] += int(LEAK_HEAD.match(heading).group(2))

    print(f"Sanitizer reports: {len(reports)} file(s) read from {folder}")
    for pattern, (count, size) in suppressed.items():
        if count:
            print(f"  suppressed {count} leak(s), {size} bytes, of {pattern}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed (sanitizer reports)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
