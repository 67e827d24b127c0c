#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack and checks it as a packager
# would: exactly the expected files, the control fields and dependencies, a stripped and
# hardened executable, and no lintian errors. Skipped only where dpkg-deb is missing.
set -uo pipefail
cpack=$1 build=$2 app_id=$3 version=$4

fail() { echo "FAIL: $*"; exit 1; }
if ! command -v dpkg-deb >/dev/null; then
    echo "SKIP: dpkg-deb is missing, so no Debian package can be built here"
    exit 77
fi
for tool in dpkg-shlibdeps lintian readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh --tests installs it)"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$root" >"$root/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$root/cpack.log")"
deb=$root/quarnel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package named $(basename "$deb"): $(ls "$root")"

# Every file and link, nothing more. The library folder is the one the build was configured
# with (multiarch only for a /usr prefix).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
icons=./usr/share/icons/hicolor
sort >"$root/expected" <<LIST
./usr/bin/Quarnel
./usr/$libdir/quarnel/quarnel-windows.so
./usr/share/applications/$app_id.desktop
./usr/share/metainfo/$app_id.metainfo.xml
$icons/16x16/apps/$app_id.png
$icons/32x32/apps/$app_id.png
$icons/48x48/apps/$app_id.png
$icons/128x128/apps/$app_id.png
$icons/256x256/apps/$app_id.png
$icons/scalable/apps/$app_id.svg
./usr/share/man/man1/quarnel.1.gz
./usr/share/man/man1/Quarnel.1.gz
./usr/share/man/zh_CN/man1/quarnel.1.gz
./usr/share/man/zh_CN/man1/Quarnel.1.gz
./usr/share/doc/quarnel/copyright
./usr/share/doc/quarnel/changelog.gz
LIST
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$root/contents"
diff -u "$root/expected" "$root/contents" || fail "the package's files differ from the expected ones"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quarnel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ -n "$(field Section)" ] || fail "no Section"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
grep -q "DedeCMS" <<<"$(field Description)" || fail "no English description"
grep -q "织梦" <<<"$(field Description)" || fail "no Chinese description"
depends=$(field Depends)
for needed in "fonts-wqy-zenhei | fonts-arphic-uming" qt6-wayland libqt6webenginewidgets6 \
              libqt6widgets6 libc6; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks '$needed': $depends"
done

# The executable and its windows module: stripped, position-independent, full RELRO,
# stack protector, fortified.
dpkg-deb -x "$deb" "$root/tree"
symbols=""
for binary in "$root"/tree/usr/bin/Quarnel "$root/tree/usr/$libdir/quarnel/quarnel-windows.so"; do
    name=$(basename "$binary")
    readelf -SW "$binary" | grep -q '\.symtab' && fail "$name is not stripped"
    readelf -h "$binary" | grep -q 'Type: *DYN' || fail "$name is not position-independent"
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$name has no RELRO segment"
    readelf -dW "$binary" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' ||
        fail "$name: RELRO is partial, not bound now"
    symbols+=$(readelf --dyn-syms -W "$binary")
done
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "no fortified libc calls"

lintian --fail-on error "$deb" >"$root/lintian.log" 2>&1
status=$?
grep -v "root privileges" "$root/lintian.log"
[ "$status" -eq 0 ] || fail "lintian reports errors"
echo "PASS: $(basename "$deb"): files, control fields, hardened executable, lintian"
