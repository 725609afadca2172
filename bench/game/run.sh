#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-program figures of the falling-problems game, in a private X server:
#   - CPU seconds used per minute by the idle program (main window open, nothing running);
#   - CPU seconds used per minute during two scripted games, both with ten labels at speed 300:
#       "answers now and then": operands 1 to 30, "12" and Enter every three seconds;
#       "answers flowing":      operands 0 to 0, so every problem's answer is 0, typed with Enter
#                               every second; the celebration plays most of the time;
#   - for each game, how often the program's threads woke (voluntary context switches a second):
#     unlike the CPU figure this hardly depends on the machine's load;
#   - for each game, how far the end message came from the game's nominal length;
#   - the program's memory a minute into the second game (or halfway, in a shorter one) and at its
#     end: a long game must not grow it;
#   - the CPU of a reference program for as long as the first game: ten plain Qt labels falling
#     with nobody answering (bench_falling_reference, built beside the program). The machine's
#     load moves both alike, so the games' ratios to it read apart from the load;
#   - the CPU a wake-up costs, in the reference and in each game: where it is much the same, the
#     CPU follows the number of wake-ups rather than the work done in each.
# Targets: under 0.3 CPU seconds per minute of game (0.5% of one core), the end within 50 ms.
#
# Usage: run.sh PATH_TO_NUMORA [GAME_SECONDS (60)] [IDLE_SECONDS (30)] [FLOWING_SECONDS (GAME_SECONDS)]
#   e.g. run.sh build/numora 60 30 600   for a ten-minute game with answers flowing
set -euo pipefail

program=$(realpath "$1")
game_seconds=${2:-60}
idle_seconds=${3:-30}
flowing_seconds=${4:-$game_seconds}
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../../scripts/lib/main_window.sh"

fail() { echo "bench/game: FAILED: $*" >&2; exit 1; }

# CPU time of the program's threads so far, in nanoseconds: the scheduler's own count, where
# /proc/PID/stat counts 10 ms clock ticks, coarse against the 0.1 s a 30 s game uses.
cpu_ns() { cat /proc/"$APP_PID"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'; }
# Voluntary context switches of all the program's threads so far: how often it slept and woke.
wakeups() { cat /proc/"$APP_PID"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'; }
# Resident memory of the program, in KiB.
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status"; }
# Microseconds on bash's own clock, without starting a process.
now_us() { echo $((${EPOCHREALTIME/./})); }
per_minute() { # nanoseconds microseconds -> CPU seconds per minute
    awk -v ns="$1" -v us="$2" 'BEGIN { printf "%.3f", ns / 1e9 / (us / 1e6) * 60 }'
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
main_x=$WIN_X
main_y=$WIN_Y
sleep 2

# Idle.
before=$(cpu_ns)
t0=$(now_us)
sleep "$idle_seconds"
idle=$(per_minute $(($(cpu_ns) - before)) $(($(now_us) - t0)))

# play SECONDS MIN MAX PERIOD KEYS...: one game of SECONDS with operands MIN to MAX, the keys typed
# every PERIOD seconds until a second before the end. Sets CPU (seconds per minute), WAKEUPS (a
# second), LATE (ms), RSS_MID and RSS_END (KiB).
play() {
    local seconds=$1 period_us=$(($4 * 1000000)) keys=("${@:5}")
    WIN_ID=$main WIN_X=$main_x WIN_Y=$main_y
    set_setting min "$2"
    set_setting max "$3"
    set_setting count 10
    set_setting time "$seconds"
    sleep 1

    local mid_at before woken t0 game box="" started ended
    before=$(cpu_ns)
    woken=$(wakeups)
    t0=$(now_us)
    mid_at=$((t0 + (seconds >= 120 ? 60 : seconds / 2) * 1000000))
    RSS_MID=""
    press game
    app_wait_window Form2 || fail "the game window did not open"
    game=$WIN_ID

    # Play until a second before the end, then wait for the end message, the window titled like
    # the main one that is neither it nor the game window.
    local next=$((t0 + period_us)) last=$((t0 + (seconds - 1) * 1000000)) t
    while [ -z "$box" ]; do
        t=$(now_us)
        if ((t >= next && t < last)); then
            xdotool key --delay 30 "${keys[@]}"
            next=$((next + period_us))
        fi
        if [ -z "$RSS_MID" ] && ((t >= mid_at)); then
            RSS_MID=$(rss_kib)
        fi
        box=$(awk -v main="$main" -v game="$game" -v t0="$GAME_MAPS_FROM" \
            'NR > t0 && $2 != main && $2 != game && $3 == "Numora" { print $2; exit }' "$maps")
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the game"
        ((t < t0 + (seconds + 10) * 1000000)) || fail "no end message"
        sleep 0.05
    done
    CPU=$(per_minute $(($(cpu_ns) - before)) $(($(now_us) - t0)))
    WAKEUPS=$(awk -v n="$(($(wakeups) - woken))" -v us="$(($(now_us) - t0))" 'BEGIN { printf "%.1f", n / (us / 1e6) }')
    RSS_END=$(rss_kib)

    # The end against the nominal length, both ends timed by the listener on one clock:
    #   start: the server maps the game window. The window's start handler shows the window and
    #          starts the countdown in one go, and the map request leaves the program when that
    #          handler returns, so this is the countdown's start to within the time of that return.
    #          From the second game on the window is already mapped: it is closed before each
    #          game, so that every start maps it again.
    #   end:   the server maps the end message. The last countdown tick builds and shows the box,
    #          so this includes the box's own making: the moment the pupil sees the game is over.
    # The listener wakes on the server's notice instead of polling, so neither time waits on a
    # poll interval; both carry the same wake-up delay, which cancels out.
    read -r started ended < <(awk -v game="$game" -v box="$box" -v t0="$GAME_MAPS_FROM" \
        'NR > t0 && $2 == game && !s { s = $1 } NR > t0 && $2 == box { e = $1 } END { print s, e }' "$maps")
    [ -n "$started" ] && [ -n "$ended" ] || fail "no map times: $(cat "$maps")"
    LATE=$(awk -v s="$started" -v e="$ended" -v g="$seconds" 'BEGIN { printf "%+.1f", (e - s - g) * 1000 }')

    app_wait_window Numora "$main" "$game" || fail "the end message was not painted"
    xdotool key Return
    app_wait_gone "$box" || fail "Enter did not close the end message"
    # Closing only hides the game window; the next start shows it again.
    "${X11_HELPER[@]}" close "$game"
    app_wait_gone "$game" || fail "the game window did not hide"
}

GAME_MAPS_FROM=$(wc -l <"$maps")
play "$game_seconds" 1 30 3 1 2 Return
cpu_sometimes=$CPU late_sometimes=$LATE wake_sometimes=$WAKEUPS
GAME_MAPS_FROM=$(wc -l <"$maps")
play "$flowing_seconds" 0 0 1 0 Return
cpu_flowing=$CPU late_flowing=$LATE wake_flowing=$WAKEUPS

WIN_ID=$main
app_close || fail "the program did not end when its main window was closed"
kill "$watcher" 2>/dev/null || true

# The reference, for as long as the first game: ten plain labels falling with nobody answering.
reference="$(dirname "$program")/bench/game/bench_falling_reference"
cpu_reference=""
wake_reference=""
if [ -x "$reference" ]; then
    app_start "$reference"
    app_wait_window "Falling reference" || fail "no reference window"
    sleep 2
    before=$(cpu_ns)
    woken=$(wakeups)
    t0=$(now_us)
    sleep "$game_seconds"
    cpu_reference=$(per_minute $(($(cpu_ns) - before)) $(($(now_us) - t0)))
    wake_reference=$(awk -v n="$(($(wakeups) - woken))" -v us="$(($(now_us) - t0))" 'BEGIN { printf "%.1f", n / (us / 1e6) }')
    app_close || fail "the reference did not end when its window was closed"
fi

awk -v idle="$idle" -v g="$game_seconds" -v f="$flowing_seconds" \
    -v c1="$cpu_sometimes" -v l1="$late_sometimes" -v c2="$cpu_flowing" -v l2="$late_flowing" -v w1="$wake_sometimes" -v w2="$wake_flowing" \
    -v m1="$RSS_MID" -v m2="$RSS_END" -v ref="$cpu_reference" -v wr="$wake_reference" -v mid="$((flowing_seconds >= 120 ? 60 : flowing_seconds / 2))" 'BEGIN {
    printf "CPU idle                       %.3f s per minute (%.2f%% of one core)\n", idle, idle / 60 * 100
    printf "CPU, answers now and then      %.3f s per minute of game (%.2f%% of one core; target under 0.5%%); %d s game, ten labels, speed 300, \"12\" every 3 s\n", c1, c1 / 60 * 100, g
    printf "CPU, answers flowing           %.3f s per minute of game (%.2f%% of one core; target under 0.5%%); %d s game, ten labels, speed 300, a right answer every second\n", c2, c2 / 60 * 100, f
    printf "wake-ups                       %.1f and %.1f a second (now and then; flowing): voluntary context switches of the program'"'"'s threads\n", w1, w2
    printf "end of game                    %s ms and %s ms from the nominal length (target within 50 ms; game window mapped to end message mapped)\n", l1, l2
    printf "memory, answers flowing        %.1f MiB after %d s, %.1f MiB at the end (%d s)\n", m1 / 1024, mid, m2 / 1024, f
    if (ref == "") {
        printf "CPU, reference                 not measured: build bench_falling_reference\n"
        exit
    }
    printf "CPU, reference                 %.3f s per minute (%.2f%% of one core): ten plain Qt labels falling, nobody answering; the games use %.2f and %.2f times it\n", ref, ref / 60 * 100, c1 / ref, c2 / ref
    if (wr > 0 && w1 > 0 && w2 > 0)
        printf "CPU a wake-up                  %.0f us for the reference (%.1f wake-ups a second), %.0f us and %.0f us for the games\n", ref / 60 / wr * 1e6, wr, c1 / 60 / w1 * 1e6, c2 / 60 / w2 * 1e6
}'
