#!/usr/bin/env bash
# Sets Quarnel up (packages included), builds the tests and runs them all, headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --tests
# Chromium refuses its sandbox as root; a normal user keeps it.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
ctest --test-dir build --output-on-failure --timeout 600
