#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's window in the real program, by keyboard alone: Ctrl+Shift+P opens it, a window of
# its own (no owner, a task-bar entry of its own) that fits the 1366x768 screen; the main window,
# activated as from the task bar, comes in front of it. A preset is chosen with Down and Enter,
# the title typed, Ctrl+Shift+E asks for a PDF file, whose name is typed into the file dialog; the
# PDF holds the title, the problems and the answer page as text. Esc closes the window and the
# program goes on; closing the main window then asks about the edited design, and 不保存 ends
# the program.
#
# Usage: designer_export.sh PATH_TO_NUMORA
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

step() { echo "designer_export: $*"; }
fail() { echo "designer_export: FAILED: $*" >&2; exit 1; }

xvfb_start 1366x768x24
wm_start
out="$XVFB_DIR/out"
mkdir -p "$out"
app_start "$program"
app_wait_window Numora || fail "no main window"
main=$WIN_ID

xdotool key --clearmodifiers ctrl+shift+p
designer=$(wait_titled 练习卷) || fail "Ctrl+Shift+P did not open the designer"
step "designer window $designer"
# A window of its own: no owner, and a task-bar entry.
transient=$(xprop -id "$designer" WM_TRANSIENT_FOR)
[[ $transient != *"window id #"* ]] || fail "the designer has an owner: $transient"
state=$(xprop -id "$designer" _NET_WM_STATE)
[[ $state != *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the designer is not in the task bar: $state"
# Its frame stays on the screen.
read -r left right top bottom <<<"$(xprop -id "$designer" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
read -r x y w h <<<"$(xwininfo -id "$designer" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width/ {w = $NF} /Height/ {print x, y, w, $NF}')"
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 1366 ] &&
    [ $((y + h + bottom)) -le 768 ] ||
    fail "the designer's frame (${w}x$h at $x,$y inside) leaves the 1366x768 screen"
step "a window of its own, ${w}x$h inside, on the screen"

# Activated as from the task bar, the main window comes in front of the designer.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowactivate "$main"
stacking=""
for ((i = 0; i < 50; i++)); do
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    above=""
    for id in $stacking; do
        [ $((id)) -eq "$designer" ] && above=designer
        [ $((id)) -eq "$main" ] && above=main
    done
    [ "$above" = main ] && break
    sleep 0.1
done
[ "$above" = main ] || fail "the main window stays behind the designer (bottom to top: $stacking)"
step "the main window came in front of the designer"
xdotool windowactivate --sync "$designer" 2>/dev/null || xdotool windowactivate "$designer"
xdotool windowfocus --sync "$designer"
sleep 0.5

# Esc in the open preset list closes the list only.
xdotool key --clearmodifiers alt+Down
sleep 0.5
xdotool key --clearmodifiers Escape
sleep 0.5
xwininfo -id "$designer" | grep -q IsViewable || fail "Esc in the open preset list closed the designer"
step "Esc in the open list closed only the list"

# The keyboard starts at the preset list: Down browses to the next preset, Enter chooses it;
# then the title.
xdotool key --clearmodifiers Down Return
sleep 0.3
xdotool key --clearmodifiers Tab ctrl+a
xdotool type --delay 20 "Designer Sheet"
# Enter in a box prints nothing and opens nothing.
xdotool key --clearmodifiers Return
sleep 0.5
if xdotool search --onlyvisible --name "打印|导出为 PDF" >/dev/null 2>&1; then
    fail "Enter opened a dialog"
fi

xdotool key --clearmodifiers ctrl+shift+e
dialog=$(wait_titled "导出为 PDF") || fail "Ctrl+Shift+E opened no file dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$out/sheet.pdf"
xdotool key --clearmodifiers Return
for ((i = 0; i < 100; i++)); do
    [ -s "$out/sheet.pdf" ] && break
    sleep 0.1
done
[ -s "$out/sheet.pdf" ] || fail "no PDF was written; program output: $(cat "$XVFB_DIR/app.log")"
sleep 0.5
text=$(pdftotext -layout "$out/sheet.pdf" -)
step "the PDF reads: $(echo "$text" | head -n 3 | tr -s ' ')"
grep -q "Designer Sheet" <<<"$text" || fail "the typed title is not in the PDF"
grep -q "答案" <<<"$text" || fail "the answer page is not in the PDF"
# A problem, such as 12+5= or, with a blank, （ ）+3=7.
grep -Eq "[0-9）] ?[-+×÷] ?[0-9（]" <<<"$text" || fail "no problem in the PDF"
[ "$(pdfinfo "$out/sheet.pdf" | awk '/^Pages:/ {print $2}')" = 2 ] || fail "not one sheet and one answer page"

# Edited, the title says so.
xprop -id "$designer" WM_NAME | grep -q '练习卷\*' || fail "the edited designer's title has no *: $(xprop -id "$designer" WM_NAME)"
xdotool windowfocus --sync "$designer"
xdotool key --clearmodifiers Escape
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
for ((i = 0; i < 50; i++)); do
    viewable "$designer" || break
    sleep 0.1
done
viewable "$designer" && fail "Esc did not close the designer"
kill -0 "$APP_PID" || fail "the program ended"

# The typed title is an edit not saved: closing the main window asks first.
"${X11_HELPER[@]}" close "$main"
# The box bears the window's name; the designer, shown again with it, is "练习卷*".
question=$(wait_titled 练习卷) || fail "closing the main window did not ask about the edited design"
sleep 0.3
kill -0 "$APP_PID" || fail "the program ended before the question was answered"
xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers alt+n
for ((i = 0; i < 100; i++)); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "不保存 did not end the program"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" = 0 ] || fail "the program ended with status $status"
step "passed"
