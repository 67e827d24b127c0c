#!/usr/bin/env bash
# Installs the build into a fresh prefix as `cmake --install` does and checks what lands
# there: every file named by the application id, icons of the sizes their folders claim,
# the desktop entry and the AppStream metainfo as their validators see them, manual pages
# in English and Chinese that render cleanly, and the licence carried into the copyright file.
set -uo pipefail
cmake=$1 build=$2 app_id=$3 source=$4

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing (scripts/setup.sh --tests installs it)"
done

prefix=$root/usr
"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log" ||
    fail "cmake --install failed: $(cat "$root/install.log")"

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
manual=$prefix/share/man/man1/quarnel.1.gz
chinese_manual=$prefix/share/man/zh_CN/man1/quarnel.1.gz
copyright=$prefix/share/doc/quarnel/copyright
[ -x "$prefix/bin/Quarnel" ] || fail "no executable bin/Quarnel"
for file in "$desktop" "$metainfo" "$manual" "$chinese_manual" "$copyright" \
            "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 32 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ -f "$icon" ] || fail "no ${size}px icon"
    [ "$(png_size "$icon")" = "${size}x$size" ] ||
        fail "the ${size}px icon is $(png_size "$icon")"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

# One id throughout: the entry's icon and program, the metainfo's id and launchable.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$app_id" ] || fail "desktop Icon is '$(entry Icon)'"
[ -x "$prefix/bin/$(entry Exec)" ] || fail "desktop Exec '$(entry Exec)' is not installed"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "metainfo licence"
for tag in name summary; do
    grep -q "<$tag xml:lang=\"zh-CN\">" "$metainfo" || fail "no Chinese $tag in the metainfo"
done

for page in "$manual" "$chinese_manual"; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "${page#"$prefix"/} does not render cleanly: $warnings"
done
# Both pages name every option.
for page in "$manual" "$chinese_manual"; do
    text=$(zcat "$page")
    for option in list show crlf arclist channel attribute order row titlelen export check format \
        severity encoding fix 'max\-diagnostics' 'no\-config' 'no\-inline\-config' explain lsp \
        help version; do
        grep -qF -- "\\-\\-$option" <<<"$text" || fail "${page#"$prefix"/} lacks --$option"
    done
done

# The copyright file carries LICENSE's text word for word, indented, "." for empty lines.
awk 'text; /^License: MIT$/ && previous == "" { text = 1 } { previous = $0 }' "$copyright" |
    sed 's/^ //; s/^\.$//' >"$root/carried"
sed -n '/^Permission/,$p' "$source/LICENSE" >"$root/licence"
grep -q "^Files: \*$" "$copyright" || fail "the copyright file covers no files"
diff -u "$root/licence" "$root/carried" || fail "the copyright file does not carry LICENSE"

echo "PASS: installed layout, validators, manual page and copyright"
