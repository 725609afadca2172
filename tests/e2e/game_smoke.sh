#!/usr/bin/env bash
# End-to-end run of the real program in a private X server: set a game of a few seconds, start
# it, type an answer with the real keys, wait for the end message, close it, close the program,
# and expect exit code 0.
#
# Usage: game_smoke.sh PATH_TO_NUMORA
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill "$app" "$xserver" 2>/dev/null || true; rm -rf "$work"' EXIT

step() { echo "game_smoke: $*"; }
fail() { echo "game_smoke: FAILED: $*" >&2; exit 1; }

# A display number of our own.
# Xvfb picks a free display number itself and writes it out once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xserver=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -1 "$work/display")"
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM

"$program" > "$work/app.log" 2>&1 &
app=$!

# Waits until a visible window of the program has the given title, and prints its id.
window_named() {
    for _ in $(seq 200); do
        for w in $(xdotool search --onlyvisible --pid "$app" 2> /dev/null); do
            if [ "$(xdotool getwindowname "$w")" = "$1" ]; then echo "$w"; return 0; fi
        done
        kill -0 "$app" 2> /dev/null || fail "the program ended early: $(cat "$work/app.log")"
        sleep 0.1
    done
    return 1
}

main=$(window_named Numora) || fail "no main window"
step "main window $main"

# The time box, then "轻松一课" (client coordinates of the main window's layout).
xdotool mousemove --window "$main" 567 563 click 1
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 "3"
xdotool mousemove --window "$main" 567 592 click 1

game=$(window_named Form2) || fail "the game window did not open"
step "game window $game"
xdotool windowfocus --sync "$game" || true
sleep 0.5
# Digits, both minus keys, Shift+1 and Enter through the real keyboard map.
xdotool key --delay 60 1 2 KP_1 minus KP_Subtract shift+1 Return 3 KP_Enter

# The end message: a further window of the program, opened when the countdown reaches 0.
box=""
for _ in $(seq 150); do
    for w in $(xdotool search --onlyvisible --pid "$app" 2> /dev/null); do
        if [ "$w" != "$main" ] && [ "$w" != "$game" ]; then box=$w; fi
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no end message"
step "end message $box"
xdotool windowfocus --sync "$box" || true
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$app" 2> /dev/null | grep -qx "$box" || break
    sleep 0.1
done
if xdotool search --onlyvisible --pid "$app" 2> /dev/null | grep -qx "$box"; then
    fail "Enter did not close the end message"
fi

"$here/game_close_window.py" "$main"
for _ in $(seq 100); do kill -0 "$app" 2> /dev/null || break; sleep 0.1; done
kill -0 "$app" 2> /dev/null && fail "the program did not end when its main window was closed"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status: $(cat "$work/app.log")"
step "passed"
