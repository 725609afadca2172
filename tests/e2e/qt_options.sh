#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's own options reach Qt: with the offscreen platform in the environment, "--platform xcb"
# on the command line is what puts the window on the X server, and "-qwindowgeometry" places it.
# Other options of Qt's beside them are taken too, and the program closes with exit code 0.
#
# Usage: qt_options.sh PATH-TO-NUMORA
set -euo pipefail

program="$(realpath "$1")"
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

xvfb_start
app_start env QT_QPA_PLATFORM=offscreen "$program" --platform xcb -qwindowgeometry +120+80 \
    -style Fusion -reverse
app_wait_window Numora
[ "$WIN_X $WIN_Y" = "120 80" ] || fail "the window stands at $WIN_X,$WIN_Y, not at 120,80"
app_close || fail "closing the window did not end the program"
[ "$APP_STATUS" = 0 ] || fail "the program ended with exit code $APP_STATUS"
echo "PASS: Qt's options reached Qt: the window opened on X at the place asked for"
