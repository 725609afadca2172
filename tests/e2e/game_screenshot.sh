#!/usr/bin/env bash
# Takes a screenshot of a game under way: ten labels falling, an answer being typed.
#
# Usage: game_screenshot.sh PATH_TO_NUMORA OUTPUT.png
set -euo pipefail

program=$(realpath "$1")
output=$2
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

xvfb_start
app_start "$program"
app_wait_window Numora
main=$WIN_ID
# Ten labels, then "轻松一课".
click 567 536
xdotool key End BackSpace BackSpace BackSpace
xdotool type 10
click 567 592
app_wait_window Form2
# Time for the labels to fall part of the way.
sleep 6
xdotool key 1 2
sleep 0.5
import -window root "$output"
WIN_ID=$main
app_close
echo "wrote $output"
