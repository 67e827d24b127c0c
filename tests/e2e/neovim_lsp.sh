#!/usr/bin/env bash
# Neovim (headless, no user configuration) as the client of `Quarnel --lsp`, found on PATH
# as the README's set-up expects.
#   neovim_lsp.sh QUARNEL
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$(realpath "$1")" "$work/bin/Quarnel"
export PATH=$work/bin:$PATH WORKDIR=$work HOME=$work XDG_CONFIG_HOME=$work/config \
    XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
exec timeout 60 nvim --headless --clean -n -c "luafile $(dirname "$0")/neovim_lsp.lua"
