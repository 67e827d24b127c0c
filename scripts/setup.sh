#!/usr/bin/env bash
# Installs the Debian packages Quarnel needs (only those missing) and builds it in build/.
# With --tests it also installs what the tests need and builds them. With --sanitize it does
# the same in build-sanitize/ under the sanitizers, with --fuzz it builds the fuzz targets
# with clang in build-fuzz/ (see docs/reliability.md).
set -euo pipefail
cd "$(dirname "$0")/.."

# qt6-wayland: the platform plugin for Wayland sessions (X11's comes with Qt itself);
# qt6-l10n-tools: lrelease, which compiles the terminal's translations at build time;
# qt6-translations-l10n: Qt's own texts in Chinese; libqt6sql6-mysql: Qt's MySQL driver, which
# reads a DedeCMS site's database.
packages=(g++ make cmake qt6-base-dev qt6-webengine-dev libgl-dev qt6-wayland qt6-l10n-tools
          qt6-translations-l10n fonts-arphic-uming fonts-wqy-zenhei libqt6sql6-mysql)
preset=release
if [ "${1:-}" = "--tests" ] || [ "${1:-}" = "--sanitize" ]; then
    # Xvfb and X tools for the window tests (xclip reads what the end-to-end walk copies,
    # xmodmap gives the characters it types keys of their own);
    # validators and lintian for the packaging tests; imagemagick takes the README's
    # screenshots (scripts/screenshots.sh).
    # dbus gives the end-to-end test a private session bus; dbus-x11 is there so that the
    # run without a bus proves nothing gets launched on the program's behalf; python3
    # serves the hostile-page tests' pages on 127.0.0.1; Neovim, and Emacs with eglot, are the
    # language server's clients in its end-to-end tests; the site tests start a MariaDB server
    # of their own; clang-tidy checks the project's own code (scripts/tidy.sh).
    packages+=(xvfb xauth x11-utils x11-xserver-utils xdotool xclip desktop-file-utils appstream man-db dpkg-dev
               lintian dbus dbus-x11 python3 imagemagick neovim emacs-nox elpa-eglot
               mariadb-server clang-tidy)
    preset=tests
fi

# Reliability builds, each in a folder of its own: llvm's symbolizer names the frames of
# sanitizer reports; clang with its runtime brings libFuzzer. Each build is a preset of
# CMakePresets.json, which names its folder and options.
case "${1:-}" in
    --sanitize)
        packages+=(llvm)
        preset=sanitize ;;
    --fuzz)
        packages+=(clang libclang-rt-14-dev)
        preset=fuzz ;;
esac
# CI lets no warning through any of its builds: the suite's, the sanitizers' (other
# optimisations, other warnings) and the fuzzers' (clang's).
werror=OFF
if [ "${CI:-}" = true ]; then
    werror=ON
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing and sudo is not available: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
fi

cmake --preset "$preset" -DQUARNEL_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
