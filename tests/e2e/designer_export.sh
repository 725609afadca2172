#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's window in the real program, by keyboard alone: Ctrl+Shift+P opens it over the main
# window, which owns it (no task-bar button of its own); a preset is chosen, the title typed, Ctrl+Shift+E asks for a PDF file, whose name is typed
# into the file dialog; the PDF holds the title, the problems and the answer page as text. Esc
# closes the window and the program goes on.
#
# Usage: designer_export.sh PATH_TO_NUMORA
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

step() { echo "designer_export: $*"; }
fail() { echo "designer_export: FAILED: $*" >&2; exit 1; }

# The mapped window whose title (UTF-8) is $1, waited for up to 20 s.
wait_titled() {
    local id i
    for ((i = 0; i < 200; i++)); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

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
# Owned by the main window: in front of it, and no task-bar button of its own.
transient=$(xprop -id "$designer" WM_TRANSIENT_FOR)
[[ $transient == *"window id #"* ]] && [ $(( ${transient##*# } )) -eq "$main" ] ||
    fail "WM_TRANSIENT_FOR does not name the main window: $transient"
state=$(xprop -id "$designer" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the designer is in the task bar: $state"
xdotool windowfocus --sync "$designer"
sleep 0.5

# The keyboard starts at the preset list: the next preset, then the title.
xdotool key --clearmodifiers Down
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
grep -Eq "[0-9]+ ?[-+×÷] ?[0-9]+ ?=" <<<"$text" || fail "no problem in the PDF"
[ "$(pdfinfo "$out/sheet.pdf" | awk '/^Pages:/ {print $2}')" = 2 ] || fail "not one sheet and one answer page"

xdotool windowfocus --sync "$designer"
xdotool key --clearmodifiers Escape
for ((i = 0; i < 50; i++)); do
    xdotool search --onlyvisible --name "^练习卷\$" >/dev/null 2>&1 || break
    sleep 0.1
done
if xdotool search --onlyvisible --name "^练习卷\$" >/dev/null 2>&1; then
    fail "Esc did not close the designer"
fi
kill -0 "$APP_PID" || fail "the program ended"
WIN_ID=$main
app_close
[ "$APP_STATUS" = 0 ] || fail "the program ended with status $APP_STATUS"
step "passed"
