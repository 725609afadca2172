#!/usr/bin/env bash
# Drives the real program in its own X server: generates a sheet whose every answer is 0, types
# right and wrong answers into some rows, grades, reads the indicator colours off the screen, and
# closes the window the way a window manager does, expecting exit code 0.
#
# Usage: sheet_smoke.sh PATH-TO-NUMORA
set -euo pipefail

program="$(realpath "$1")"
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../../scripts/lib/main_window.sh"

RED="255 0 0"
LIME="0 255 0"
# Where a failing run leaves its screenshot: the test's working folder.
failure_shot="$PWD/sheet_smoke-failure.png"
rm -f "$failure_shot"

fail() {
    echo "FAIL: $*" >&2
    import -window root "$failure_shot" 2>/dev/null && echo "screenshot: $failure_shot" >&2
    exit 1
}

expect_panel() { # row colour-name colour
    local actual
    actual=$(panel_colour "$1")
    [ "$actual" = "$3" ] || fail "panel $1 should be $2 ($3) but is ($actual)"
}

xvfb_start
app_start "$program"
app_wait_window Numora
[ "$WIN_W $WIN_H" = "824 671" ] || fail "the window's inside is ${WIN_W}x$WIN_H, not 824x671"

# Minimum 0 and maximum 0: every operand is 0, so every problem is 0+0= or 0-0= and its answer 0.
set_setting min 0
set_setting max 0
press generate

expect_panel 1 red "$RED"

# Row -> typed answer: right ones, wrong ones (the answer compares as text, so 00 is wrong), and an
# empty box. The rows not listed stay empty.
declare -A answers=([1]=0 [2]=1 [3]=00 [4]="" [11]=0 [15]=7 [20]=0 [21]=0 [29]=10 [30]=0)
for row in "${!answers[@]}"; do
    set_answer "$row" "${answers[$row]}"
done
press grade

for ((row = 1; row <= 30; row++)); do
    if [ "${answers[$row]-}" = 0 ]; then
        expect_panel "$row" lime "$LIME"
    else
        expect_panel "$row" red "$RED"
    fi
done

app_close || fail "closing the window did not end the program"
[ "$APP_STATUS" = 0 ] || fail "the program ended with exit code $APP_STATUS"
echo "PASS: sheet generated, graded and read off the screen; the program closed with exit code 0"
