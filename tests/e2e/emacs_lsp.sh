#!/usr/bin/env bash
# Emacs (batch: no user configuration; Debian's site packages, eglot among them) with eglot as the client of `Quarnel --lsp`.
#   emacs_lsp.sh QUARNEL
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUARNEL=$(realpath "$1") WORKDIR=$work HOME=$work
exec timeout 120 emacs --batch -l "$(dirname "$0")/emacs_lsp.el"
