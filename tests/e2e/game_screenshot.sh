#!/usr/bin/env bash
# Takes a screenshot of a game under way: ten labels falling, an answer being typed.
#
# Usage: game_screenshot.sh PATH_TO_NUMORA OUTPUT.png
set -euo pipefail

program=$(readlink -f "$1")
output=$2
work=$(mktemp -d)
app=""
trap 'kill $app "$xserver" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xserver=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM

"$program" > /dev/null 2>&1 &
app=$!
main=""
for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --name '^Numora$' 2> /dev/null | head -1) || true
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || { echo "no main window" >&2; exit 1; }
xdotool mousemove --window "$main" 567 536 click 1
xdotool key End BackSpace BackSpace BackSpace
xdotool type 10
xdotool mousemove --window "$main" 567 592 click 1
sleep 6
xdotool key 1 2
sleep 0.5
import -window root "$output"
echo "wrote $output"
