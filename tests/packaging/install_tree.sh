#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop needs from it: the program,
# the desktop file, the icon at every size and the metainfo, all under one application id, with
# both validators passing and the metainfo's newest release matching the project's version; and
# the licence, GPL-3.0-or-later, in the metainfo and in Debian's machine-readable copyright file,
# with no placeholder address in anything installed or packaged; and the licence of the font the
# program carries, and the module it prints with.
#
# Usage: install_tree.sh BUILD_DIR PROJECT_VERSION APP_ID
set -euo pipefail

build=$1
version=$2
id=$3
root=$(mktemp -d "${TMPDIR:-/tmp}/numora-install.XXXXXX")
trap 'rm -rf "$root"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$root/usr" > /dev/null

expected=(
    usr/bin/numora
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    usr/share/doc/numora/copyright
    usr/share/doc/numora/numora-cjk-font-licence.txt
)
for size in 16 24 32 48 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "$file is not installed"
done
# The printing module, in the library folder of the program's own where the program looks for it.
[ -n "$(find "$root/usr/lib" -path '*/numora/libnumora-printing.so')" ] ||
    fail "the printing module is not installed"
for size in 16 24 32 48 128 256; do
    actual=$(identify -format "%wx%h" "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png")
    [ "$actual" = "${size}x$size" ] || fail "the ${size}x$size icon is $actual"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop"
# Checks the metainfo and that the desktop file it names as launchable is installed beside it.
appstreamcli validate-tree --no-net "$root"

license=GPL-3.0-or-later
grep -q "<project_license>$license</project_license>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not give the project's licence as $license"
copyright=$root/usr/share/doc/numora/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
[ "$(grep -c "^License: $license\$" "$copyright")" = 2 ] ||
    fail "the copyright file does not license every file under $license with its text"
if grep -rIl 'numora\.example' "$root" "$build/CPackConfig.cmake"; then
    fail "a placeholder address is installed or packaged (files above)"
fi

newest=$(grep -m1 -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml")
[ "$newest" = "<release version=\"$version\"" ] ||
    fail "the metainfo's newest release is ${newest#*=}, the project's version is \"$version\""
echo "install tree of $id: passed"
