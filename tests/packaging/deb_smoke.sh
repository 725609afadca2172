#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, installs it on this machine with apt-get, starts the installed
# program in a private X server, waits for its window, closes it the way a window manager does
# and expects exit code 0; then removes the package again.
#
# Usage: deb_smoke.sh BUILD_DIR
# It changes the machine's installed packages, so it runs only when asked with NUMORA_TEST_DEB=1
# (CI asks). Needs root or sudo without a password; exits 77 (skipped) without them, and also when
# a numora package is installed already, which this test must not replace or remove.
set -euo pipefail

build=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "${NUMORA_TEST_DEB:-}" = 1 ] ||
    skip "installs and removes a system package; run with NUMORA_TEST_DEB=1 to include it"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2> /dev/null || skip "installing a package needs root or sudo without a password"
    sudo=(sudo -n)
fi
if dpkg-query -W -f='${db:Status-Status}' numora 2> /dev/null | grep -qx installed; then
    skip "a numora package is installed already"
fi

xvfb_start
installed=""
remove_package() {
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq numora > /dev/null || true
    fi
}
trap 'xvfb_cleanup; remove_package' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$XVFB_DIR/package" > "$XVFB_DIR/cpack.log" ||
    fail "cpack: $(cat "$XVFB_DIR/cpack.log")"
deb=$(ls "$XVFB_DIR"/package/numora_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends

installed=yes
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" > "$XVFB_DIR/apt.log" 2>&1 ||
    fail "apt-get install: $(cat "$XVFB_DIR/apt.log")"
[ "$(command -v numora)" = /usr/bin/numora ] || fail "numora is not on PATH as /usr/bin/numora"

app_start /usr/bin/numora
app_wait_window Numora
app_close || fail "closing the window"
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS: $(cat "$XVFB_DIR/app.log")"
echo "installed package: started, showed its window and ended with exit code 0"
