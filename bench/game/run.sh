#!/usr/bin/env bash
# Whole-program figures of the falling-problems game, in a private X server:
#   - CPU seconds used per minute by the idle program (main window open, nothing running);
#   - CPU seconds used per minute during a scripted game: ten labels, speed 300, an answer typed
#     every few seconds;
#   - how far the end message came from the game's nominal length.
# Targets: under 0.6 CPU seconds per minute of game (1% of one core), the end within 50 ms.
#
# Usage: run.sh PATH_TO_NUMORA [GAME_SECONDS (60)] [IDLE_SECONDS (30)]
set -euo pipefail

program=$(readlink -f "$1")
game_seconds=${2:-60}
idle_seconds=${3:-30}
here=$(cd "$(dirname "$0")" && pwd)
close_window="$here/../../tests/e2e/game_close_window.py"
work=$(mktemp -d)
app=""
watcher=""
trap 'kill $app $watcher "$xserver" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "bench/game: FAILED: $*" >&2; exit 1; }

# Xvfb picks a free display number itself and writes it out once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xserver=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -1 "$work/display")"
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM

ticks_per_second=$(getconf CLK_TCK)
# User plus system CPU time of the program so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
now() { date +%s.%N; }
per_minute() { awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" 'BEGIN { printf "%.3f", t / hz / s * 60 }'; }

# Every window the program maps, with the moment it appeared.
"$here/map_watch.py" > "$work/maps" &
watcher=$!
"$program" > "$work/app.log" 2>&1 &
app=$!
main=""
for _ in $(seq 200); do
    main=$(xdotool search --onlyvisible --name '^Numora$' 2> /dev/null | head -1) || true
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || fail "no main window: $(cat "$work/app.log")"
sleep 2

# Idle.
before=$(cpu_ticks)
sleep "$idle_seconds"
idle=$(per_minute $(($(cpu_ticks) - before)) "$idle_seconds")

# The settings: count 10, time as asked; speed stays at 300.
set_box() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
    xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 20 "$3"
}
set_box 567 536 10
set_box 567 563 "$game_seconds"
sleep 1

before=$(cpu_ticks)
start=$(now)
xdotool mousemove --window "$main" 567 592 click 1

# Play: a few digits and Enter every three seconds, then watch for the end message.
box=""
next_answer=$(awk -v s="$start" 'BEGIN { print s + 3 }')
while [ -z "$box" ]; do
    t=$(now)
    if awk -v t="$t" -v n="$next_answer" -v e="$start" -v g="$game_seconds" \
        'BEGIN { exit !(t >= n && t < e + g - 1) }'; then
        xdotool key --delay 30 1 2 Return
        next_answer=$(awk -v n="$next_answer" 'BEGIN { print n + 3 }')
    fi
    if awk -v t="$t" -v e="$start" -v g="$game_seconds" 'BEGIN { exit !(t >= e + g - 0.5) }'; then
        for w in $(xdotool search --onlyvisible --pid "$app" 2> /dev/null); do
            name=$(xdotool getwindowname "$w")
            [ "$name" = Numora ] && [ "$w" != "$main" ] && box=$w
        done
    else
        sleep 0.05
    fi
    kill -0 "$app" 2> /dev/null || fail "the program ended"
    awk -v t="$t" -v e="$start" -v g="$game_seconds" 'BEGIN { exit !(t > e + g + 10) }' \
        && fail "no end message"
done
used=$(($(cpu_ticks) - before))
# The game starts when its window appears (the same handler starts the countdown) and ends when
# the end message appears.
started=$(awk -v s="$start" '$1 >= s { print $1; exit }' "$work/maps")
end=$(awk -v s="$started" '$1 > s + 0.1 { print $1; exit }' "$work/maps")
[ -n "$started" ] && [ -n "$end" ] || fail "no map times"
start=$started
game=$(per_minute "$used" "$game_seconds")

xdotool windowfocus --sync "$box" 2> /dev/null || true
xdotool key Return
sleep 0.5
"$close_window" "$main"
for _ in $(seq 50); do kill -0 "$app" 2> /dev/null || break; sleep 0.1; done

awk -v idle="$idle" -v game="$game" -v s="$start" -v e="$end" -v g="$game_seconds" 'BEGIN {
    late = (e - s - g) * 1000
    printf "game length        %d s (speed 300, ten labels)\n", g
    printf "CPU idle           %.3f s per minute (%.2f%% of one core)\n", idle, idle / 60 * 100
    printf "CPU during a game  %.3f s per minute (%.2f%% of one core; target under 1%%)\n", game, game / 60 * 100
    printf "end of game        %+.1f ms from the nominal length (target within 50 ms; from the game window appearing to the end message appearing)\n", late
}'
