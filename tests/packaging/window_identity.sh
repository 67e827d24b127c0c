#!/usr/bin/env bash
# Starts the real executable under Xvfb and checks that its X11 window class is the desktop
# entry's StartupWMClass, by which X11 desktops match the window to the entry and its icon.
# (Wayland desktops match the app id Qt takes from the desktop file name.)
set -uo pipefail
exe=$1 desktop=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in xvfb-run xdotool xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh --tests installs it)"
done

mkdir -p "$root/home"
mkdir -m 700 "$root/run"
# Shows the window, prints its properties, ends the program.
probe() {
    "$exe" >"$root/out.log" 2>&1 &
    app=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quarnel$' | head -n1)
    [ -n "$window" ] && xprop -id "$window" WM_CLASS
    kill "$app"
    wait "$app"
}
export exe root
properties=$(HOME=$root/home XDG_RUNTIME_DIR=$root/run QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c "$(declare -f probe); probe")
[ -n "$properties" ] || fail "the main window did not appear: $(cat "$root/out.log")"
echo "$properties"

# WM_CLASS(STRING) = "instance", "class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$properties")
expected_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$class" ] || fail "the window has no class"
[ "$class" = "$expected_class" ] ||
    fail "window class '$class', but the desktop entry expects '$expected_class'"
echo "PASS: the window class '$class' is the desktop entry's StartupWMClass"
