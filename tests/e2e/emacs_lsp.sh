#!/usr/bin/env bash
# Emacs in batch (no user configuration; Debian's site packages, eglot among them) with
# eglot as the client of `Quarnel --lsp`, found on PATH as the README's set-up expects.
#   emacs_lsp.sh QUARNEL
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$(realpath "$1")" "$work/bin/Quarnel"
export PATH=$work/bin:$PATH WORKDIR=$work HOME=$work
exec timeout 120 emacs --batch -l "$(dirname "$0")/emacs_lsp.el"
