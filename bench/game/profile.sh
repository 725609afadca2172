#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instruction profile of one scripted game under callgrind, in a private X server: the same two
# workloads as run.sh ("sometimes": operands 1 to 30, "12" and Enter every three seconds;
# "flowing": operands 0 to 0, "0" and Enter every second), ten labels at speed 300. Only the game
# itself is counted: instrumentation is switched on when the game starts and the profile is
# dumped when the end message appears. Instruction counts do not depend on the machine's load,
# so two builds compare well even on a busy machine.
#
# Usage: profile.sh PATH_TO_NUMORA OUTPUT_FILE [sometimes|flowing (sometimes)] [GAME_SECONDS (60)]
# The game's profile is OUTPUT_FILE.1 (OUTPUT_FILE itself holds what came after the game):
#   callgrind_annotate --inclusive=yes OUTPUT_FILE.1 | less
set -euo pipefail

program=$(realpath "$1")
output=$(realpath -m "$2")
workload=${3:-sometimes}
seconds=${4:-60}
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../../scripts/lib/main_window.sh"

fail() { echo "bench/game/profile: FAILED: $*" >&2; exit 1; }
now_us() { echo $((${EPOCHREALTIME/./})); }

case "$workload" in
sometimes) min=1 max=30 period=3 keys=(1 2 Return) ;;
flowing) min=0 max=0 period=1 keys=(0 Return) ;;
*) fail "unknown workload $workload" ;;
esac

# The program runs far slower under valgrind: give its windows time to appear.
export XVFB_WINDOW_TIMEOUT=180
xvfb_start
app_start valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$output" "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID
set_setting min "$min"
set_setting max "$max"
set_setting count 10
set_setting time "$seconds"
sleep 2

press game
callgrind_control --instr=on "$APP_PID" >/dev/null 2>&1
t0=$(now_us)
next=$((t0 + period * 1000000))
last=$((t0 + (seconds - 1) * 1000000))
while :; do
    t=$(now_us)
    ((t < t0 + (seconds + 30) * 1000000)) || fail "no end message"
    if ((t >= next && t < last)); then
        xdotool key --delay 30 "${keys[@]}"
        next=$((next + period * 1000000))
    fi
    if ((t >= t0 + seconds * 1000000)) && "${X11_HELPER[@]}" wait-window Numora 0.3 "$main" >/dev/null 2>&1; then
        break
    fi
    sleep 0.05
done
callgrind_control --dump "$APP_PID" >/dev/null 2>&1
callgrind_control --instr=off "$APP_PID" >/dev/null 2>&1
[ -s "$output.1" ] || fail "no profile in $output.1"
# The program, still showing the end message, ends with the server.
