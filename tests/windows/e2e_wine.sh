#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable Windows build, unpacked from its zip and run under Wine in a private X server with
# a window manager: the main window's inside, a sheet generated, typed into and graded (read off
# the screen by its panel colours), a game played with real key events (right answers score: the
# celebration shows and the end message counts them), and the end with exit code 0; then the
# program started from a console through numora.com, which Ctrl+C ends.
#
# Usage: e2e_wine.sh PATH-TO-numora-<version>-win64.zip      (WINEPREFIX must be set)
# With E2E_SCREENSHOT=FILE.png it also saves the main window after grading (docs/screenshots/).
set -euo pipefail

zip="$(realpath "$1")"
here="$(dirname "$0")"
source "$here/wine_env.sh"
source "$here/../../scripts/lib/xvfb.sh"
source "$here/../../scripts/lib/main_window.sh"

failure_shot="$PWD/e2e_wine-failure.png"
rm -f "$failure_shot"

step() { echo "e2e_wine: $*"; }
fail() {
    echo "e2e_wine: FAILED: $*" >&2
    import -window root "$failure_shot" 2>/dev/null && echo "screenshot: $failure_shot" >&2
    exit 1
}

property() { xprop -id "$1" "$2" 2>/dev/null || true; }

xvfb_start
trap 'wine_end_session; xvfb_cleanup' EXIT
wm_start
unpacked="$XVFB_DIR/unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
program=$(echo "$unpacked"/numora-*-win64/numora.exe)
[ -f "$program" ] || fail "no numora.exe in $zip"

# Only what the zip holds: no DLL folders on Wine's search path.
app_start wine "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID
[ "$WIN_W $WIN_H" = "824 671" ] || fail "the main window's inside is ${WIN_W}x$WIN_H, not 824x671"
step "main window $main, inside ${WIN_W}x$WIN_H"

check_zero_sheet 1=0 2=1 3=00 11=0 20=0 30=0 || fail "the graded sheet is wrong"
step "sheet generated and graded"
if [ -n "${E2E_SCREENSHOT:-}" ]; then
    xdotool mousemove 0 0 # no pointer over the window
    import -window "$main" "$E2E_SCREENSHOT"
fi

# A game of 20 s with three problems falling at 100 ms a step, all of them 0+0= or 0-0=.
set_setting speed 100
set_setting count 3
set_setting time 20
press game
app_wait_window Form2 "$main" || fail "the game window did not open"
game=$WIN_ID
step "game window $game"
# Owned by the main window: transient for it, and no task-bar entry of its own.
transient_for="$(property "$game" WM_TRANSIENT_FOR)"
[[ "$transient_for" == *"$(printf '0x%x' "$main")"* ]] ||
    fail "the game window is not transient for the main window: $transient_for"
[[ "$(property "$game" _NET_WM_STATE)" == *_NET_WM_STATE_SKIP_TASKBAR* ]] ||
    fail "the game window has a task-bar entry of its own"

# The problems start above the window; after 2 s they have fallen into it.
read -r game_x game_y game_w game_h <<<"$WIN_X $WIN_Y $WIN_W $WIN_H"
sleep 2
# Every problem is 0+0= or 0-0=, so each right answer scores all three labels. The picture
# shows until the next tick of a free-running 700 ms timer, which may come at once: a try whose
# flash was too short to see is made again once the labels are back, and counted all the same.
right_answers=0
answer_and_see_celebration() { # keys...: types them and expects the celebration
    local try watcher
    for try in 1 2 3; do
        "${X11_HELPER[@]}" wait-colourful "$game_x" "$game_y" "$game_w" "$game_h" 2 \
            >"$XVFB_DIR/celebration" &
        watcher=$!
        sleep 0.2
        xdotool key --delay 60 "$@"
        right_answers=$((right_answers + 1))
        wait "$watcher" && return 0
        sleep 1.5
    done
    fail "no celebration after three right answers typed with: $*"
}
[ "$("${X11_HELPER[@]}" wait-colourful "$game_x" "$game_y" "$game_w" "$game_h" 0.1 || true)" = 0 ] ||
    fail "the game window shows colours before any answer"
# The main keyboard's digit and Enter, then the keypad's (Num Lock on).
answer_and_see_celebration 0 Return
step "right answer with 0 and Enter: celebration"
sleep 1.5
xdotool key Num_Lock # Xvfb starts with Num Lock off
answer_and_see_celebration KP_0 KP_Enter
step "right answer with the keypad's 0 and Enter: celebration"
# Both minus keys and Backspace (which erases nothing) build a wrong answer that scores nothing;
# if the minus keys typed nothing, the "0" alone would score three more once the labels are back.
sleep 1.5
xdotool key --delay 60 minus KP_Subtract BackSpace 0 Return

# The end message counts three for every right answer. Qt's message box copies its text with Ctrl+C.
app_wait_window Numora "$main" "$game" || fail "no end message"
box=$WIN_ID
xdotool key ctrl+c
sleep 0.5
message=$(xclip -selection clipboard -o 2>/dev/null || true)
expected="答对问题$((3 * right_answers))"
[[ "$message" == *"$expected"* ]] || fail "the end message does not read $expected: $message"
step "end message: $expected"
xdotool key Return
app_wait_gone "$box" || fail "Enter did not close the end message"

WIN_ID=$main
app_close || fail "the program did not end when its main window was closed"
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"

# Started as "numora" from a console, the window stops at Ctrl+C, as a console's program does. A
# terminal gives Wine's console its keys, Ctrl+C among them.
keys="$XVFB_DIR/console-keys"
mkfifo "$keys"
exec 7<>"$keys"
companion=$(dirname "$program")/numora.com
script -qec "wine '$companion'" /dev/null <&7 >"$XVFB_DIR/console.log" 2>&1 &
app_wait_window Numora || fail "numora.com showed no main window"
printf '\003' >&7
app_wait_gone "$WIN_ID" || fail "Ctrl+C in the console did not end the program started by numora.com"
step "numora.com from a console: the window, ended by Ctrl+C"
wine_end_session
step "passed"
