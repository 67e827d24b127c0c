#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on the project's own sources, as a build
# folder compiles them (its compile_commands.json; build it first, so that the generated
# files exist). Prints each finding once and exits non-zero when there is any.
#   scripts/tidy.sh [BUILD_DIR [FOLDER...]]    e.g. scripts/tidy.sh build framework ui
set -euo pipefail
cd "$(dirname "$0")/.."
source_root=$PWD

build_dir=${1:-build}
if [ $# -gt 0 ]; then
    shift
fi
folders=("$@")
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "$build_dir/compile_commands.json is missing: configure and build first" \
         "(cmake --preset tests && cmake --build --preset tests)" >&2
    exit 2
fi

# The project's own source files, in the folders asked for (all by default): not what the
# build generates (moc, resources, the tables compiled in).
mapfile -t sources < <(python3 - "$build_dir/compile_commands.json" "$source_root" "${folders[@]}" <<'PYTHON'
import json, os, sys
commands, root, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
build = os.path.realpath(os.path.dirname(commands))
seen = set()
for entry in json.load(open(commands)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    if relative.startswith("..") or path.startswith(build + os.sep) or path in seen:
        continue
    if folders and relative.split(os.sep)[0] not in folders:
        continue
    # The include cases of tests/layers/ are there to fail to compile.
    if relative.startswith(os.path.join("tests", "layers") + os.sep):
        continue
    seen.add(path)
    print(path)
PYTHON
)
if [ ${#sources[@]} -eq 0 ]; then
    echo "no sources to check" >&2
    exit 2
fi

# Findings in a header come once per file that includes it, and a layer's headers are
# reached through the build's links to their folders: each is named by its real path, once.
# The build's own -Werror is not clang-tidy's business.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build_dir" --quiet --extra-arg=-Wno-error \
        --extra-arg=-Wno-unknown-warning-option >"$log" 2>/dev/null || true
python3 - "$log" <<'PYTHON'
import os, re, sys
finding = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([\w.,-]+)\]$")
found = {}
for line in open(sys.argv[1], errors="replace"):
    match = finding.match(line.rstrip("\n"))
    if match:
        path, row, column, kind, text, check = match.groups()
        where = f"{os.path.relpath(os.path.realpath(path))}:{row}:{column}"
        found.setdefault((where, check), f"{where}: {kind}: {text} [{check}]")
for key in sorted(found):
    print(found[key])
print(f"{len(found)} finding(s)")
sys.exit(1 if found else 0)
PYTHON
