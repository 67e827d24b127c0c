#!/usr/bin/env bash
# Starts the real executable under Xvfb as a user would, with a fresh home, XDG folders and
# TMPDIR, and checks that: a normal start prints nothing; every window opens from the
# keyboard (a click where Tab would end in a web page) and closes with Esc, every choice of
# every snippet window and a generator press give what the terminal commands give, every
# message shows, the browser buttons hand over the program's own pages; Esc ends the
# program; nothing is written and nothing of ours is left running, with a private session
# bus and with none at all (where dbus-x11 could launch one); a link named Bar names the
# program Bar; a missing web engine stops the program before any window, with a reason.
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

# The desktop's browser, replaced: the program's buttons hand pages to xdg-open (or to
# $BROWSER), which here only records the address in browser.log.
mkdir "$root/desktop"
cat >"$root/desktop/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$*" >>"$root/browser.log"
STUB
chmod +x "$root/desktop/xdg-open"
export PATH=$root/desktop:$PATH BROWSER=$root/desktop/xdg-open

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

# The Chinese values the walk types each get a key of their own for the whole walk. Without
# one, xdotool lends a spare key to one character after another, and a program busy on a
# loaded machine may read the keyboard map only after the key went to the next character.
give_keys() { # text
    local LC_ALL=C.UTF-8 # characters, and printf's code points, as UTF-8
    local spare char i=0
    read -ra spare < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { printf "%s ", $2 } END { print "" }')
    while IFS= read -r char; do
        [ "$i" -lt "${#spare[@]}" ] || fail "no spare key left for \"$char\""
        xmodmap -e "keycode ${spare[i]} = $(printf 'U%04X' "'$char")"
        i=$((i + 1))
    done < <(grep -o '[^ -~]' <<<"$1" | sort -u)
}
give_keys 软件头条点击量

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

visible_windows() { # how many windows are on the screen, menus included
    xdotool search --onlyvisible --class . 2>/dev/null | wc -l
}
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

# The open windows, the main window first: keys go to the last one, and when it closes the
# one below it gets the focus back, as a user's next key would go there.
windows=()
# The X server hands the program the focus change before any key sent after it, and the
# program takes its events in order: once the window has the focus, keys may follow.
focus_top() {
    xdotool windowfocus --sync "${windows[-1]}" 2>/dev/null
}
# Does what the xdotool arguments say, waits for a new window with the caption, checks that
# the window it came from owns it, and puts it on top.
open_window() { # caption xdotool-arguments...
    local caption=$1; shift
    local before window="" owner
    before=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null)
    xdotool "$@"
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null \
                 | grep -vxF "${before:-none}" | tail -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "\"$caption\" did not open with $*"
    owner=$(xprop -id "$window" WM_TRANSIENT_FOR 2>/dev/null | awk '{print $NF}')
    [ "$owner" = "$(printf '0x%x' "${windows[-1]}")" ] \
        || fail "\"$caption\" is owned by ${owner:-nothing}, not by the window it came from"
    windows+=("$window")
    focus_top
}
close_window() { # [key], Escape by default
    local window=${windows[-1]}
    xdotool key --clearmodifiers "${1:-Escape}"
    wait_gone "$window" || fail "\"$(xdotool getwindowname "$window")\" did not close"
    unset 'windows[-1]'
    focus_top
}
# Presses the keys, checks that the window with the caption opens, and closes it with
# $close (Escape by default).
walk() { # caption keys...
    local caption=$1; shift
    open_window "$caption" key --clearmodifiers "$@"
    close_window "${close:-Escape}"
}
# A message box: captioned with the program's name, a single OK button that Enter presses.
message() { # keys...
    close=Return walk "$name" "$@"
}

# Dialog units to pixels as the framework computes them (rounded halves up); the base units
# follow from a window's size in pixels against its template's size in dialog units.
base_units() { # window width height (dialog units) → sets bx and by
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    bx=$(( (8 * WIDTH + $2) / (2 * $2) ))
    by=$(( (16 * HEIGHT + $3) / (2 * $3) ))
}
dlu_x() { echo $(( ($1 * bx + 2) / 4 )); }
dlu_y() { echo $(( ($1 * by + 4) / 8 )); }
# A click in the middle of a control of the top window, given by its template rectangle;
# $top_offset is what the window shows above its client area (a menu bar).
click_control() { # x y width height (dialog units)
    echo mousemove --window "${windows[-1]}" \
        $(( $(dlu_x "$1") + $(dlu_x "$3") / 2 )) \
        $(( ${top_offset:-0} + $(dlu_y "$2") + $(dlu_y "$4") / 2 )) click 1
}

# What the program put on the clipboard (Ctrl+C is handled a moment after the key).
clipboard_becomes() { # text [tries of 0.1 s]
    for _ in $(seq "${2:-50}"); do
        [ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
clipboard_is() { # text what
    clipboard_becomes "$1" \
        || fail "$2: the clipboard holds \"$(timeout 2 xclip -o -selection clipboard)\", not \"$1\""
}
# Types into the focused box and checks what it holds: one character at a time, each seen in
# the box before the next, and the whole text again when one went astray.
type_text() { # text
    local typed char
    for _ in 1 2 3; do
        xdotool key --clearmodifiers ctrl+a BackSpace
        typed=""
        while IFS= read -r char; do
            xdotool type "$char"
            typed+=$char
            xdotool key --clearmodifiers ctrl+a ctrl+c End
            clipboard_becomes "$typed" || break
        done < <(LC_ALL=C.UTF-8 grep -o . <<<"$1")
        [ "$typed" = "$1" ] && clipboard_becomes "$1" 1 && return 0
    done
    fail "\"$1\" could not be typed: the box holds \"$(timeout 2 xclip -o -selection clipboard)\""
}
# Presses the keys, which must hand one page to the desktop's browser: one more address in
# browser.log, the program's own http(s) address of the page.
browser_opens() { # page-path keys...
    local page=$1; shift
    local count line=""
    count=$(( $(wc -l <"$root/browser.log") + 1 ))
    xdotool key --clearmodifiers "$@"
    for _ in $(seq 50); do
        line=$(sed -n "${count}p" "$root/browser.log")
        [ -n "$line" ] && break
        sleep 0.1
    done
    [[ "$line" =~ ^https?://[A-Za-z0-9.-]+(:[0-9]+)?"$page"$ ]] \
        || fail "the browser was asked for \"$line\", not the page $page"
}

# Every choice of a snippet window, in window order: the first by the given action, the
# rest by the Down key; then the code box, reached with $to_code_box, must hold the last
# choice's snippet as the terminal command shows it.
choose_all() { # caption xdotool-arguments-choosing-the-first...
    local caption=$1; shift
    local keys last count
    count=$(awk -F'\t' -v w="$caption" '$1 == w' "$root/catalogue" | wc -l)
    last=$(awk -F'\t' -v w="$caption" '$1 == w { key = $3 } END { print key }' "$root/catalogue")
    [ "$count" -gt 1 ] || fail "no choices of \"$caption\" listed"
    xdotool "$@"
    keys=$(printf 'Down %.0s' $(seq $((count - 1))))
    # shellcheck disable=SC2086
    xdotool key --clearmodifiers $keys "$to_code_box" ctrl+c
    clipboard_is "$("$exe" --show "$last")" "$caption after $count choices"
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
    local files left new_shared
    # The program has ended; its helpers end with it, and a helper that outlives it by more
    # than a few seconds is left behind.
    for _ in $(seq 100); do
        [ -z "$(our_processes)" ] && break
        sleep 0.1
    done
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
without_bus() { # program
    env -u DBUS_SESSION_BUS_ADDRESS "$1" >"$root/out.log" 2>&1
}
start_program() { # program name: the main window on top, the first focus in it
    "$@" &
    app_pid=$!
    local window
    window=$(wait_for_window '^Quarnel$')
    [ -n "$window" ] || fail "the main window did not appear"
    windows=("$window")
    focus_top
}

# Every window of the program, each closed with Esc (a message box with Enter), from the
# main window's first focus, the tutorial offer button:
walk_every_window() {
    : >"$root/browser.log"
    # The tutorial offer window: its first focus, "淘宝购买", hands its page to the browser;
    # the next button, "官网购买", shows a message.
    open_window '仿站教程介绍' key space
    browser_opens /guding/zizhuan.html Return
    message Tab Return
    close_window
    # Back on the tutorial offer button: "请作者仿站" and "广告合作" come next.
    browser_opens /guding/fangzhan.html Tab Return
    message Tab Return
    # The about box from the system menu; its size gives the base units of the main
    # window's font (both are 9-point 宋体), and with them the height of its menu bar.
    open_window "关于 $name" key --clearmodifiers alt+space a
    base_units "${windows[-1]}" 235 55
    close_window
    local HEIGHT
    eval "$(xdotool getwindowgeometry --shell "${windows[-1]}" | grep '^HEIGHT=')"
    local menu_bar=$(( HEIGHT - $(dlu_y 426) ))
    # Help, which fails as there is no help file.
    message F1
    # The contact message, from the menu: the first menu opens, Right goes on to "联系作者".
    local shown
    shown=$(visible_windows)
    xdotool mousemove --window "${windows[-1]}" 12 $(( menu_bar / 2 )) click 1
    for _ in $(seq 100); do
        [ "$(visible_windows)" -gt "$shown" ] && break
        sleep 0.1
    done
    [ "$(visible_windows)" -gt "$shown" ] || fail "the click on the menu bar opened no menu"
    message Right Down Return
    # "dede热门标签" is reached by a click (Tab from the buttons above it goes into the web
    # pane between them); the tool buttons after it follow each other in Tab order.
    open_window 'dede热门标签' $(top_offset=$menu_bar click_control 25 138 69 14)
    to_code_box=Tab choose_all 'dede热门标签' key --clearmodifiers shift+Tab space
    close_window
    # The generator with typed values: channel, attribute, rows, columns, title length and
    # order in Tab order, then the button; the result must be what the terminal command
    # computes from the same values.
    open_window '代码生成页面' key Tab Return
    local value
    for value in 软件 头条 10 4 30 点击量; do
        type_text "$value"
        xdotool key Tab
    done
    xdotool key Return Tab ctrl+c
    clipboard_is "$("$exe" --arclist --channel 软件 --attribute 头条 --order 点击量 --row 10 \
                   --titlelen 30)" "the generator's result"
    close_window
    open_window '织梦首页标签' key Tab Return
    to_code_box=shift+Tab choose_all '织梦首页标签' key --clearmodifiers shift+Tab space
    close_window
    # The list and content page windows start in a web pane: their first choice is clicked.
    open_window '对话' key Tab Return
    base_units "${windows[-1]}" 459 348
    to_code_box=Tab choose_all '对话' $(click_control 12 23 46 10)
    close_window
    open_window '内容页标签' key Tab Return
    base_units "${windows[-1]}" 492 288
    to_code_box=shift+Tab choose_all '内容页标签' $(click_control 14 21 48 10)
    close_window
    message Tab Return                            # "dede单页标签"
    open_window '数据库调用标签' key Tab Return
    to_code_box=Tab choose_all '数据库调用标签' key --clearmodifiers shift+Tab space
    close_window
    [ "$(wc -l <"$root/browser.log")" -eq 2 ] \
        || fail "the browser was asked for more than the two pages: $(cat "$root/browser.log")"
}

"$exe" --list >"$root/catalogue" || fail "--list failed"
name=Quarnel

# 1. Under a private session bus, as on a desktop: a quiet start; every window opens and
#    closes; Esc ends the program; nothing written, nothing left, nothing printed.
shared_entries >"$root/shared.before"
start_program with_private_bus "$exe"
[ -s "$root/out.log" ] && fail "a normal start printed: $(cat "$root/out.log")"
walk_every_window
end_program "$app_pid"
check_nothing_left "with a private session bus"
[ -s "$root/out.log" ] && fail "the program printed: $(cat "$root/out.log")"
pass "quiet start, every window walked, Esc ended the program, nothing written, left or printed"

# 2. Without any session bus (on a machine with dbus-x11, libdbus would launch one): the
#    same walk; nothing is written or printed and no process of ours outlives the program.
start_program without_bus "$exe"
walk_every_window
end_program "$app_pid"
check_nothing_left "without a session bus"
[ -s "$root/out.log" ] && fail "the program printed: $(cat "$root/out.log")"
pass "without a session bus every window walked, nothing launched, written, left or printed"

# 3. A link named Bar: the program is called Bar, and so are its message boxes.
ln -s "$(readlink -f "$exe")" "$root/bin/Bar"
name=Bar
start_program with_private_bus "$root/bin/Bar"
message F1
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
