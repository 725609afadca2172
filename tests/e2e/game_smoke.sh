#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end run of the real program in a private X server: set a game of a few seconds, start
# it, type an answer with the real keys, wait for the end message, close it, close the program,
# and expect exit code 0.
#
# Usage: game_smoke.sh PATH_TO_NUMORA
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../../scripts/lib/main_window.sh"

step() { echo "game_smoke: $*"; }
fail() { echo "game_smoke: FAILED: $*" >&2; exit 1; }

xvfb_start
app_start "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID
step "main window $main"

set_setting time 3
press game

app_wait_window Form2 || fail "the game window did not open"
game=$WIN_ID
step "game window $game"
# Digits, both minus keys, Shift+1 and Enter through the real keyboard map.
xdotool key --delay 60 1 2 KP_1 minus KP_Subtract shift+1 Return 3 KP_Enter

# The end message: a second window titled like the main one, opened when the countdown reaches 0.
app_wait_window Numora "$main" || fail "no end message"
box=$WIN_ID
step "end message $box"
xdotool key Return
app_wait_gone "$box" || fail "Enter did not close the end message"

WIN_ID=$main
app_close || fail "the program did not end when its main window was closed"
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS: $(cat "$XVFB_DIR/app.log")"
step "passed"
