# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that run the program in a virtual X server: sourced, not run.
#
#   xvfb_start [SCREEN]    starts a private Xvfb on a free display and exports DISPLAY; SCREEN is
#                          its size and depth, 1280x1024x24 unless given
#   wm_start               starts the openbox window manager in it and waits until it manages
#                          windows; the program's windows then get frames
#   app_start PROGRAM...   starts a program in it, output to $XVFB_DIR/app.log; sets APP_PID
#   app_wait_window TITLE [EXCEPT-ID...]
#                          waits (XVFB_WINDOW_TIMEOUT s, default 20) until the window is mapped and
#                          painted, not counting the windows EXCEPT-ID; gives it the keyboard focus;
#                          sets WIN_ID, WIN_X, WIN_Y, WIN_W, WIN_H
#   wait_titled TITLE      prints the id of the mapped window titled exactly TITLE (UTF-8), waited
#                          for XVFB_WINDOW_TIMEOUT s; fails when none comes
#   app_wait_gone ID       waits (XVFB_WINDOW_TIMEOUT s) until window ID is no longer mapped
#   app_close              asks the window to close and waits for the program; sets APP_STATUS
#   click X Y              clicks at X, Y of the window's inside
#   pixel X Y              prints "R G B" at X, Y of the window's inside
#   xvfb_cleanup           ends the program, the window manager and the server; installed as the
#                          EXIT trap
#
# Without a window manager the window has no frame, so its inside starts at the window's origin.
# WIN_X and WIN_Y are always those of the inside.

# Window titles such as 练习卷 and file names such as 练习.pdf pass through the locale's character
# set (xdotool, Wine): a bare machine or container sets no locale, and its ASCII one holds neither.
export LC_ALL=C.UTF-8

XVFB_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
X11_HELPER=("/usr/bin/python3" "$XVFB_LIB_DIR/x11.py")
XVFB_WINDOW_TIMEOUT="${XVFB_WINDOW_TIMEOUT:-20}"
XVFB_PID=""
WM_PID=""
APP_PID=""
APP_STATUS=""

xvfb_cleanup() {
    # Runs as the EXIT trap, maybe under set -e: nothing here may fail, or it would replace the
    # script's own exit status.
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    if [ -n "$WM_PID" ]; then
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if [ -n "${XVFB_DIR:-}" ]; then
        rm -rf "$XVFB_DIR" || true
    fi
    APP_PID=""
    WM_PID=""
    XVFB_PID=""
}

xvfb_start() {
    XVFB_DIR="$(mktemp -d "${TMPDIR:-/tmp}/numora-xvfb.XXXXXX")"
    trap xvfb_cleanup EXIT
    trap 'exit 130' INT TERM
    # The server picks a free display number itself and writes it to the descriptor, so runs in
    # parallel never collide. A black root (-br) shows where nothing has been painted yet.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -br \
        3>"$XVFB_DIR/display" >"$XVFB_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        if [ -s "$XVFB_DIR/display" ]; then
            export DISPLAY=":$(head -n1 "$XVFB_DIR/display")"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$XVFB_DIR/xvfb.log" >&2
    return 1
}

wm_start() {
    # The system's configuration, not the user's, so that every run is alike.
    openbox --config-file /etc/xdg/openbox/rc.xml --sm-disable >"$XVFB_DIR/wm.log" 2>&1 &
    WM_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        # A compliant manager announces itself on the root window once it manages windows.
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "the window manager did not start:" >&2
    cat "$XVFB_DIR/wm.log" >&2
    return 1
}

app_start() {
    # The real window system, whatever the caller's environment sets for widget tests.
    env QT_QPA_PLATFORM=xcb "$@" >"$XVFB_DIR/app.log" 2>&1 &
    APP_PID=$!
}

app_wait_window() {
    local found
    if ! found=$("${X11_HELPER[@]}" wait-window "$1" "$XVFB_WINDOW_TIMEOUT" "${@:2}"); then
        echo "the window \"$1\" was not shown; program output:" >&2
        cat "$XVFB_DIR/app.log" >&2
        return 1
    fi
    read -r WIN_ID WIN_X WIN_Y WIN_W WIN_H <<<"$found"
    # Without a window manager nobody gives the window the keyboard focus.
    xdotool windowfocus --sync "$WIN_ID"
}

app_wait_gone() {
    "${X11_HELPER[@]}" wait-gone "$1" "$XVFB_WINDOW_TIMEOUT"
}

app_close() {
    "${X11_HELPER[@]}" close "$WIN_ID"
    local i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "the program did not end within 10 s of the close request" >&2
        APP_STATUS=timeout
        return 1
    fi
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
    APP_PID=""
}

click() {
    xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)) click 1
}

pixel() {
    "${X11_HELPER[@]}" pixel $((WIN_X + $1)) $((WIN_Y + $2))
}

wait_titled() {
    local id i
    for ((i = 0; i < XVFB_WINDOW_TIMEOUT * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
