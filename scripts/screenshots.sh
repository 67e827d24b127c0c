#!/usr/bin/env bash
# Makes the README's screenshots from the program in build/, under a private Xvfb display:
# the main window (docs/main-window.png) and the hot tags window with a choice made
# (docs/snippet-window.png). Offline, the web panes show the engine's error page; the
# promotional site is left out on purpose, so the pictures show the program only.
# Needs xvfb, xdotool and imagemagick (scripts/setup.sh --tests installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$PWD/build/Quarnel
out=$PWD/docs
[ -x "$exe" ] || { echo "build/Quarnel is missing: run scripts/setup.sh first" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done

root=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT

exec 3<>"$root/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
    display=$(head -n1 "$root/displayfd" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.1
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display HOME=$root
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# A window's picture once its content has stopped changing: the panes draw their pages a
# moment after the window itself.
settled_shot() { # window file
    local previous="" current
    for _ in $(seq 100); do
        current=$(import -window "$1" -silent png:- | md5sum)
        [ "$current" = "$previous" ] && break
        previous=$current
        sleep 0.5
    done
    import -window "$1" -silent "$2"
}
wait_for_window() { # caption
    timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | tail -n1
}

"$exe" &
app_pid=$!
main=$(wait_for_window Quarnel)
xdotool windowfocus --sync "$main"
settled_shot "$main" "$out/main-window.png"

# The hot tags window, from its button in the main window's left column (a click, since
# Tab from the buttons above it goes into a web pane), and its first choice.
eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
xdotool mousemove --window "$main" "$(( WIDTH * 90 / 680 ))" "$(( HEIGHT * 234 / 656 ))" click 1
hot=$(wait_for_window 'dede热门标签')
xdotool windowfocus --sync "$hot"
xdotool key --clearmodifiers shift+Tab space
settled_shot "$hot" "$out/snippet-window.png"
echo "wrote $out/main-window.png and $out/snippet-window.png"
