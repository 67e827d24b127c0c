#!/usr/bin/env bash
# Starts the real executable under Xvfb as a user would, with a fresh home, and checks
# that the window appears, Esc ends the program, and nothing was written to disk. Then
# checks that a missing web engine stops the program before any window, with a reason.
set -uo pipefail
exe=$1

root=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$root/home" "$root/xdg/config" "$root/xdg/data" "$root/xdg/cache" "$root/xdg/state"
mkdir -m 700 "$root/run"
export HOME=$root/home XDG_CONFIG_HOME=$root/xdg/config XDG_DATA_HOME=$root/xdg/data
export XDG_CACHE_HOME=$root/xdg/cache XDG_STATE_HOME=$root/xdg/state XDG_RUNTIME_DIR=$root/run
unset QT_QPA_PLATFORM

exec 3<> "$root/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$root/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    display=$(head -n1 "$root/displayfd" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.1
done
[ -n "${display:-}" ] || fail "Xvfb did not start"
export DISPLAY=:$display

# 1. The window appears; Esc ends the process; nothing is written under HOME or XDG.
"$exe" >"$root/out.log" 2>&1 &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quarnel$' | head -n1)
[ -n "$window" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$window"
sleep 1
xdotool key Escape
for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid"
    fail "Esc did not end the program"
fi
wait "$app_pid"
written=$(find "$root/home" "$root/xdg"/* -mindepth 1)
[ -z "$written" ] || fail "files were written: $written"
echo "PASS: window shown, Esc ended the program, nothing written"

# 2. Without the web engine's helper the program ends at once, says why, shows nothing.
QTWEBENGINEPROCESS_PATH=$root/missing/QtWebEngineProcess timeout 60 "$exe" >"$root/out2.log" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a missing web engine was reported as success"
[ "$status" -ne 124 ] || fail "the program did not end without its web engine"
grep -q "^Quarnel: .*web engine" "$root/out2.log" || fail "no reason given: $(cat "$root/out2.log")"
echo "PASS: missing web engine ends the program with a reason"
echo "2 passed, 0 failed"
