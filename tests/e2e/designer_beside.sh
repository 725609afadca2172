#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a window manager on a screen wide enough for both windows side by side
# (a 4K width; the main window starts centred): the teacher's window opens beside the main window,
# covering none of it, its frame on the screen; closed and opened again, it comes back where it
# was.
#
# Usage: designer_beside.sh PATH_TO_NUMORA
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

step() { echo "designer_beside: $*"; }
fail() { echo "designer_beside: FAILED: $*" >&2; exit 1; }

screen_w=3840
screen_h=1600

# The outer frame of window ID: left top right bottom, the right and bottom edges excluded.
outer_frame() {
    local left right top bottom x y w h
    read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    read -r x y w h <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width/ {w = $NF} /Height/ {print x, y, w, $NF}')"
    echo $((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom))
}

xvfb_start "${screen_w}x${screen_h}x24"
wm_start
app_start "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID

xdotool key --clearmodifiers ctrl+shift+p
designer=$(wait_titled 练习卷) || fail "Ctrl+Shift+P did not open the designer"
sleep 0.5
read -r main_left main_top main_right main_bottom <<<"$(outer_frame "$main")"
read -r left top right bottom <<<"$(outer_frame "$designer")"
step "main window $main_left,$main_top-$main_right,$main_bottom; designer $left,$top-$right,$bottom"
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$screen_w" ] && [ "$bottom" -le "$screen_h" ] ||
    fail "the designer's frame leaves the screen"
[ "$left" -ge "$main_right" ] || [ "$right" -le "$main_left" ] ||
    fail "the designer covers part of the main window"
step "beside the main window, covering none of it"

xdotool windowfocus --sync "$designer"
xdotool key --clearmodifiers Escape
for ((i = 0; i < 50; i++)); do
    xwininfo -id "$designer" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
done
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+shift+p
designer=$(wait_titled 练习卷) || fail "Ctrl+Shift+P did not open the designer again"
sleep 0.5
read -r again_left again_top _ _ <<<"$(outer_frame "$designer")"
[ "$again_left $again_top" = "$left $top" ] ||
    fail "opened again, the designer moved from $left,$top to $again_left,$again_top"
step "opened again where it was"

WIN_ID=$main
app_close || fail "the program did not end when its main window was closed"
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS: $(cat "$XVFB_DIR/app.log")"
step "passed"
