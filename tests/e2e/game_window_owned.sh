#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a window manager: the game window belongs to the main window. It names
# the main window in WM_TRANSIENT_FOR, is left out of the task bar, keeps its title, its size, a
# frame that can be resized, minimised and maximised, and its centring; it stays in front when
# the main window is clicked; closing it only hides it, and shown again it is still off the task
# bar. Its making leaves the main window's controls without X windows of their own.
#
# Usage: game_window_owned.sh PATH_TO_NUMORA
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../../scripts/lib/main_window.sh"

step() { echo "game_window_owned: $*"; }
fail() { echo "game_window_owned: FAILED: $*" >&2; exit 1; }

screen_w=1280
screen_h=1024

# The window ids a property of window ID (or of the root, for "-root") lists, in decimal.
window_ids() {
    local value
    value=$(xprop "$@") || return 1
    [[ $value == *"window id #"* ]] || return 0
    local id
    for id in $(echo "${value#*window id # }" | tr ',' ' '); do
        echo $((id))
    done
}

atoms() { xprop -id "$1" "$2"; }

# The frame's left, right, top and bottom widths.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

# The inside's position on the screen.
inside_position() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {print x, $NF}'; }

# Waits until the outer frame of window ID (inside W x H) is centred on the screen; prints where
# it was last seen.
expect_centred() {
    local id=$1 w=$2 h=$3 left right top bottom x y i
    for ((i = 0; i < 50; i++)); do
        read -r left right top bottom <<<"$(frame_extents "$id")"
        read -r x y <<<"$(inside_position "$id")"
        if [ $((x - left)) -eq $(((screen_w - (w + left + right)) / 2)) ] &&
            [ $((y - top)) -eq $(((screen_h - (h + top + bottom)) / 2)) ]; then
            return 0
        fi
        sleep 0.1
    done
    fail "the outer frame stands at $((x - left)),$((y - top)), not centred"
}

expect_owned() {
    local state
    [ "$(window_ids -id "$game" WM_TRANSIENT_FOR)" = "$main" ] ||
        fail "WM_TRANSIENT_FOR does not name the main window: $(atoms "$game" WM_TRANSIENT_FOR)"
    state=$(atoms "$game" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the game window is in the task bar: $state"
}

xvfb_start "${screen_w}x${screen_h}x24"
wm_start
app_start "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID
main_x=$WIN_X
main_y=$WIN_Y
main_h=$WIN_H
step "main window $main"

press game
app_wait_window Form2 || fail "the game window did not open"
game=$WIN_ID
step "game window $game"

expect_owned
# Making the game window's own X window leaves the main window's controls drawn into it, not
# made X windows of their own.
children=$(xwininfo -children -id "$main" | awk '/child(ren)?[.:]$/ { print $1 }')
[ "$children" = 0 ] || fail "the main window's controls became $children X windows"
[ "$WIN_W $WIN_H" = "984 557" ] || fail "the game window's inside is ${WIN_W}x$WIN_H, not 984x557"
actions=$(atoms "$game" _NET_WM_ALLOWED_ACTIONS)
for action in RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE; do
    [[ $actions == *_NET_WM_ACTION_$action* ]] || fail "the frame does not allow $action: $actions"
done
expect_centred "$game" 984 557
step "tied to the main window, off the task bar, 984x557, resizable, centred"

# A click on a part of the main window that the game window does not cover.
read -r _ _ _ bottom <<<"$(frame_extents "$game")"
read -r _ game_y <<<"$(inside_position "$game")"
click_y=$((main_h - 10))
[ $((main_y + click_y)) -gt $((game_y + 557 + bottom)) ] ||
    fail "the game window covers the whole main window"
WIN_ID=$main WIN_X=$main_x WIN_Y=$main_y click 400 "$click_y"
for ((i = 0; i < 50; i++)); do
    [ "$(window_ids -root _NET_ACTIVE_WINDOW)" = "$main" ] && break
    sleep 0.1
done
[ "$(window_ids -root _NET_ACTIVE_WINDOW)" = "$main" ] || fail "the click did not activate the main window"
stacking=$(window_ids -root _NET_CLIENT_LIST_STACKING | tr '\n' ' ')
above_main=${stacking#*"$main "}
[ "$above_main" != "$stacking" ] && [[ " $above_main" == *" $game "* ]] ||
    fail "the main window was raised over the game window (bottom to top: $stacking)"
step "after a click on the main window the game window is still in front of it"

"${X11_HELPER[@]}" close "$game"
app_wait_gone "$game" || fail "the close request did not hide the game window"
kill -0 "$APP_PID" || fail "closing the game window ended the program"
WIN_ID=$main WIN_X=$main_x WIN_Y=$main_y press game
app_wait_window Form2 || fail "the game window did not open again"
game=$WIN_ID # Qt may give the window a new X window when it shows it again
expect_owned
step "closed, it was only hidden; shown again, it is still owned and off the task bar"

WIN_ID=$main
app_close || fail "the program did not end when its main window was closed"
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS: $(cat "$XVFB_DIR/app.log")"
step "passed"
