#!/usr/bin/env bash
# Sets Quarnel up (packages included) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# An X11 display, or a Wayland session without any X server: the setup installs Qt's
# Wayland platform plugin (qt6-wayland) for the latter.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Quarnel is a desktop program and needs a display (X11 or Wayland), but neither" \
         "DISPLAY nor WAYLAND_DISPLAY is set." >&2
    exit 1
fi
scripts/setup.sh
# Chromium refuses its sandbox as root; a normal user keeps it.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/Quarnel
