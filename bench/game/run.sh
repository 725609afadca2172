#!/usr/bin/env bash
# Whole-program figures of the falling-problems game, in a private X server:
#   - CPU seconds used per minute by the idle program (main window open, nothing running);
#   - CPU seconds used per minute during a scripted game: ten labels, speed 300, an answer typed
#     every three seconds;
#   - how far the end message came from the game's nominal length.
# Targets: under 0.6 CPU seconds per minute of game (1% of one core), the end within 50 ms.
#
# Usage: run.sh PATH_TO_NUMORA [GAME_SECONDS (60)] [IDLE_SECONDS (30)]
set -euo pipefail

program=$(realpath "$1")
game_seconds=${2:-60}
idle_seconds=${3:-30}
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

fail() { echo "bench/game: FAILED: $*" >&2; exit 1; }

ticks_per_second=$(getconf CLK_TCK)
# User plus system CPU time of the program so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
# Microseconds on bash's own clock, without starting a process.
now_us() { echo $((${EPOCHREALTIME/./})); }
per_minute() { # ticks microseconds -> CPU seconds per minute
    awk -v t="$1" -v us="$2" -v hz="$ticks_per_second" 'BEGIN { printf "%.3f", t / hz / (us / 1e6) * 60 }'
}

xvfb_start
# Every top-level window the server maps, with the moment it did, from a listener that sleeps
# until the server tells it: see the end-of-game figure below.
maps="$XVFB_DIR/maps"
"${X11_HELPER[@]}" watch-maps >"$maps" 2>"$XVFB_DIR/watch.log" &
watcher=$!
app_start "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID
sleep 2

# Idle.
before=$(cpu_ticks)
t0=$(now_us)
sleep "$idle_seconds"
idle=$(per_minute $(($(cpu_ticks) - before)) $(($(now_us) - t0)))

# The settings: count 10, time as asked; speed stays at 300.
set_box() {
    click "$1" "$2"
    xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 20 "$3"
}
set_box 567 536 10
set_box 567 563 "$game_seconds"
sleep 1

before=$(cpu_ticks)
t0=$(now_us)
click 567 592 # 轻松一课
app_wait_window Form2 || fail "the game window did not open"
game=$WIN_ID

# Play: two digits and Enter every three seconds until a second before the end, then wait for the
# end message, the second window titled like the main one.
next=$((t0 + 3000000))
last=$((t0 + (game_seconds - 1) * 1000000))
box=""
while [ -z "$box" ]; do
    t=$(now_us)
    if ((t >= next && t < last)); then
        xdotool key --delay 30 1 2 Return
        next=$((next + 3000000))
    fi
    box=$(awk -v main="$main" -v game="$game" '$2 != main && $2 != game && $3 == "Numora" { print $2; exit }' "$maps")
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the game"
    ((t < t0 + (game_seconds + 10) * 1000000)) || fail "no end message"
    sleep 0.05
done
used=$(($(cpu_ticks) - before))
cpu_game=$(per_minute "$used" $(($(now_us) - t0)))

# The end against the nominal length, both ends timed by the listener on one clock:
#   start: the server maps the game window. The window's start handler shows the window and starts
#          the countdown in one go, and the map request leaves the program when that handler
#          returns, so this is the countdown's start to within the time of that return.
#   end:   the server maps the end message. The last countdown tick builds and shows the box, so
#          this includes the box's own making: the moment the pupil sees the game is over.
# The listener wakes on the server's notice instead of polling, so neither time waits on a poll
# interval; both carry the same wake-up delay, which cancels out.
read -r started ended < <(awk -v game="$game" -v box="$box" \
    '$2 == game && !s { s = $1 } $2 == box { e = $1 } END { print s, e }' "$maps")
[ -n "$started" ] && [ -n "$ended" ] || fail "no map times: $(cat "$maps")"

app_wait_window Numora "$main" || fail "the end message was not painted"
xdotool key Return
app_wait_gone "$box" || fail "Enter did not close the end message"
WIN_ID=$main
app_close || fail "the program did not end when its main window was closed"
kill "$watcher" 2>/dev/null || true

awk -v idle="$idle" -v game="$cpu_game" -v s="$started" -v e="$ended" -v g="$game_seconds" 'BEGIN {
    late = (e - s - g) * 1000
    printf "game length        %d s (speed 300, ten labels)\n", g
    printf "CPU idle           %.3f s per minute (%.2f%% of one core)\n", idle, idle / 60 * 100
    printf "CPU during a game  %.3f s per minute (%.2f%% of one core; target under 1%%)\n", game, game / 60 * 100
    printf "end of game        %+.1f ms from the nominal length (target within 50 ms; game window mapped to end message mapped)\n", late
}'
