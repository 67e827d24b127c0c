#!/usr/bin/env bash
# Starts the real executable under Xvfb as a user would, with a fresh home, XDG folders and
# TMPDIR, and checks that: a normal start prints nothing; the windows open and close from
# the keyboard; Esc ends the program; nothing is written and nothing of ours is left
# running, with a private session bus and with none at all (where dbus-x11 could launch
# one); a link named Bar names the program Bar; a missing web engine stops the program
# before any window, with a reason.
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
passed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }

mkdir -p "$root/home" "$root/xdg/config" "$root/xdg/data" "$root/xdg/cache" "$root/xdg/state" \
         "$root/tmp" "$root/bin"
mkdir -m 700 "$root/run"
export HOME=$root/home XDG_CONFIG_HOME=$root/xdg/config XDG_DATA_HOME=$root/xdg/data
export XDG_CACHE_HOME=$root/xdg/cache XDG_STATE_HOME=$root/xdg/state XDG_RUNTIME_DIR=$root/run
export TMPDIR=$root/tmp
unset QT_QPA_PLATFORM QUARNEL_DIAGNOSTICS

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

# Shared folders where a program's helpers leave sockets and shared memory; only entries
# of the kinds our processes make (the engine's, Qt's) count, since other programs on the
# machine write there too. A bus launched for us is found by its process and its file
# under HOME.
shared_entries() {
    find /tmp /dev/shm -maxdepth 1 -mindepth 1 \
        \( -name '.org.chromium.*' -o -name 'qipc_*' -o -name 'Quarnel*' \) 2>/dev/null | sort
}
# Processes that carry our fresh HOME: the program's and anything launched on its behalf.
our_processes() {
    grep -lsxz "HOME=$HOME" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | grep -vx "$$" \
        | while read -r pid; do
            [ "$pid" = "$xvfb_pid" ] || ps -o pid=,args= -p "$pid"
        done
}
written() { find "$root/home" "$root/xdg"/* "$root/run" "$root/tmp" -mindepth 1 2>/dev/null; }

wait_for_window() { # caption regex → window id
    timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -n1
}
wait_gone() { # window id
    for _ in $(seq 100); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    return 1
}
# Presses the keys given, waits for a new window with the caption, closes it with the
# closing key ($close, Escape by default) and checks that it went.
walk() { # caption keys...
    local caption=$1; shift
    local before window=""
    before=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null)
    xdotool key --clearmodifiers "$@"
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null \
                 | grep -vxF "${before:-none}" | tail -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "\"$caption\" did not open with $*"
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.5
    xdotool key --clearmodifiers "${close:-Escape}"
    wait_gone "$window" || fail "\"$caption\" did not close"
    # Back to the main window, as a user's next key would go there.
    xdotool windowfocus --sync "$main" 2>/dev/null
    sleep 0.5
}
end_program() { # pid
    xdotool key Escape
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        kill "$1"
        fail "Esc did not end the program"
    fi
    wait "$1"
}
check_nothing_left() { # what
    sleep 1
    local files left new_shared
    files=$(written)
    [ -z "$files" ] || fail "$1: files were written: $files"
    new_shared=$(comm -13 "$root/shared.before" <(shared_entries))
    [ -z "$new_shared" ] || fail "$1: files were left in /tmp or /dev/shm: $new_shared"
    left=$(our_processes)
    [ -z "$left" ] || fail "$1: processes were left running: $left"
}
# Runs the program on a session bus of its own; the bus daemon keeps its files in a runtime
# folder of its own and its messages in bus.log, the program's output goes to out.log.
with_private_bus() { # program
    mkdir -p -m 700 "$root/bus"
    cat >"$root/bus/session.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/bus</listen>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    XDG_RUNTIME_DIR=$root/bus dbus-run-session --config-file="$root/bus/session.conf" -- \
        env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" sh -c 'exec "$0" >"$1" 2>&1' "$1" "$root/out.log" \
        2>"$root/bus.log"
}
main_window() {
    local window
    window=$(wait_for_window '^Quarnel$')
    [ -n "$window" ] || fail "the main window did not appear"
    xdotool windowfocus --sync "$window"
    sleep 1
    echo "$window"
}

# 1. Under a private session bus, as on a desktop: a quiet start; the windows the keyboard
#    reaches open and close; Esc ends the program; nothing written, nothing left.
shared_entries >"$root/shared.before"
with_private_bus "$exe" &
app_pid=$!
main=$(main_window)
[ -s "$root/out.log" ] && fail "a normal start printed: $(cat "$root/out.log")"
walk '仿站教程介绍' space                  # the first focus: the tutorial offer button
close=Return walk 'Quarnel' F1
walk '关于 Quarnel' alt+space a            # the about item of the system menu
end_program "$app_pid"
check_nothing_left "with a private session bus"
[ -s "$root/out.log" ] && fail "the program printed: $(cat "$root/out.log")"
pass "quiet start, windows open and close, Esc ended the program, nothing written or left"

# 2. Without any session bus (on a machine with dbus-x11, libdbus would launch one):
#    nothing is written and no process of ours outlives the program.
env -u DBUS_SESSION_BUS_ADDRESS "$exe" >"$root/out.log" 2>&1 &
app_pid=$!
main=$(main_window)
close=Return walk 'Quarnel' F1             # a message box: Qt's bus users are awake
end_program "$app_pid"
check_nothing_left "without a session bus"
pass "without a session bus nothing is launched, written or left"

# 3. A link named Bar: the program is called Bar, and so are its message boxes.
ln -s "$(readlink -f "$exe")" "$root/bin/Bar"
with_private_bus "$root/bin/Bar" &
app_pid=$!
main=$(main_window)
close=Return walk 'Bar' F1
end_program "$app_pid"
pass "started as Bar, its message boxes are captioned Bar"

# 4. Without the web engine's helper the program ends at once, says why, shows nothing.
QTWEBENGINEPROCESS_PATH=$root/missing/QtWebEngineProcess timeout 60 "$exe" >"$root/out2.log" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a missing web engine was reported as success"
[ "$status" -ne 124 ] || fail "the program did not end without its web engine"
grep -q "^Quarnel: .*web engine" "$root/out2.log" || fail "no reason given: $(cat "$root/out2.log")"
pass "missing web engine ends the program with a reason"
echo "$passed passed, 0 failed"
