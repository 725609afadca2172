#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in its own X server: checks the window's icon, generates a sheet whose
# every answer is 0, types right and wrong answers into some rows, grades, reads the indicator
# colours off the screen, and closes the window the way a window manager does, expecting exit
# code 0.
#
# Usage: sheet_smoke.sh PATH-TO-NUMORA
set -euo pipefail

program="$(realpath "$1")"
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../../scripts/lib/main_window.sh"

# Where a failing run leaves its screenshot: the test's working folder.
failure_shot="$PWD/sheet_smoke-failure.png"
rm -f "$failure_shot"

fail() {
    echo "FAIL: $*" >&2
    import -window root "$failure_shot" 2>/dev/null && echo "screenshot: $failure_shot" >&2
    exit 1
}

xvfb_start
app_start "$program"
app_wait_window Numora
[ "$WIN_W $WIN_H" = "824 671" ] || fail "the window's inside is ${WIN_W}x$WIN_H, not 824x671"

# The icon is set once the window has painted, so that it costs the start nothing; it must come
# all the same, in every size the program carries.
icons=$("${X11_HELPER[@]}" wait-icon "$WIN_ID" "$XVFB_WINDOW_TIMEOUT") ||
    fail "the window has no icon"
for size in 16x16 24x24 32x32 48x48; do
    [[ " $icons " = *" $size "* ]] || fail "the window's icon has no $size picture (it has: $icons)"
done

# Right answers, wrong ones (the answer compares as text, so 00 is wrong) and an empty box; the
# rows not listed stay empty.
check_zero_sheet 1=0 2=1 3=00 4= 11=0 15=7 20=0 21=0 29=10 30=0 || fail "the graded sheet is wrong"

app_close || fail "closing the window did not end the program"
[ "$APP_STATUS" = 0 ] || fail "the program ended with exit code $APP_STATUS"
echo "PASS: icon set ($icons); sheet generated, graded and read off the screen; the program closed with exit code 0"
