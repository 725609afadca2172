#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine: installs silently for all users, with a Start-menu entry; the
# installed program starts, shows its window and ends with exit code 0 when it is closed, and
# writes worksheets from the command line through numora.com; the uninstaller, silent too, removes
# the program, its Start-menu entry and its registry keys. Then the installer's own pages, in
# Chinese, gone through with Enter: the finish page starts the program.
#
# Usage: installer_wine.sh PATH-TO-numora-<version>-win64-setup.exe      (WINEPREFIX must be set)
set -euo pipefail

setup="$(realpath "$1")"
here="$(dirname "$0")"
source "$here/wine_env.sh"
source "$here/command_line.sh"
source "$here/../../scripts/lib/xvfb.sh"

step() { echo "installer_wine: $*"; }
failure_shot="$PWD/installer_wine-failure.png"
rm -f "$failure_shot"
fail() {
    echo "installer_wine: FAILED: $*" >&2
    import -window root "$failure_shot" 2>/dev/null && echo "screenshot: $failure_shot" >&2
    exit 1
}

folder=$(unix_path 'C:\Program Files\Numora')
menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Numora')

work=$(mktemp -d)
xvfb_start
trap 'wine_end_session; xvfb_cleanup; rm -rf "$work"' EXIT
wm_start

[ ! -e "$folder" ] || fail "$folder exists before the installation"
wine "$setup" /S || fail "the silent installation ended with exit code $?"
[ -f "$folder/numora.exe" ] || fail "no numora.exe in $folder"
[ -f "$folder/Uninstall.exe" ] || fail "no uninstaller in $folder"
[ -f "$menu/Numora.lnk" ] || fail "no Start-menu entry in $menu"
step "installed in C:\\Program Files\\Numora, with a Start-menu entry"

app_start wine 'C:\Program Files\Numora\numora.exe'
app_wait_window Numora || fail "the installed program showed no window"
app_close || fail "the installed program did not end when its window was closed"
[ "$APP_STATUS" = 0 ] || fail "the installed program ended with exit code $APP_STATUS"
step "the installed program started and ended with exit code 0"

check_console_companion 'C:\Program Files\Numora' "$work" >"$work/failure" ||
    fail "the installed numora.com: $(cat "$work/failure")"
check_worksheet_command 'C:\Program Files\Numora\numora.com' "$work" >"$work/failure" ||
    fail "the installed program: $(cat "$work/failure")"
step "the installed numora.com passes on exit codes and output, and writes ws.pdf and 练习.pdf"

vendor_key='HKLM\Software\Numora developers'
wine reg query "$vendor_key\Numora" >/dev/null 2>&1 || fail "no registry key $vendor_key\Numora"

# The uninstaller copies itself away and goes on from there, so its end is the folder's going.
wine "$folder/Uninstall.exe" /S || fail "the silent uninstallation ended with exit code $?"
for ((i = 0; i < 600; i++)); do
    [ -e "$folder" ] || [ -e "$menu" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "the uninstaller left $folder: $(ls -A "$folder")"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
! wine reg query "$vendor_key" >/dev/null 2>&1 || fail "the uninstaller left $vendor_key"
step "uninstalled, with its registry keys"

# The pages, in Chinese, each passed with its default button; the finish page's "运行 Numora"
# is ticked, so Enter there starts the program.
app_start wine "$setup"
installer=""
for ((i = 0; i < 10 * XVFB_WINDOW_TIMEOUT; i++)); do
    installer=$(xdotool search --onlyvisible --name '^Numora ' 2>/dev/null | head -n1 || true)
    [ -n "$installer" ] && break
    sleep 0.1
done
[ -n "$installer" ] || fail "the installer showed no window"
title=$(xdotool getwindowname "$installer")
[ "$title" = "Numora 安装" ] || fail "the installer's title is \"$title\", not \"Numora 安装\""
xdotool windowfocus --sync "$installer"
# The pages add to the title; Wine may keep the X window of an ended program, without its name.
installer_shown() { [[ "$(xdotool getwindowname "$installer" 2>/dev/null)" == "$title"* ]]; }
for ((i = 0; i < 60; i++)); do
    installer_shown || break
    xdotool key Return
    sleep 1
done
! installer_shown || fail "the installer's pages did not end"
[ -f "$folder/numora.exe" ] || fail "the installation through its pages left no numora.exe"
app_wait_window Numora || fail "the finish page did not start the program"
"${X11_HELPER[@]}" close "$WIN_ID"
app_wait_gone "$WIN_ID" || fail "the program started by the installer did not close"
for ((i = 0; i < 100; i++)); do
    pgrep -f 'Numora.numora\.exe' >/dev/null || break
    sleep 0.1
done
step "installer in Chinese: its pages installed the program and its finish page started it"

wine "$folder/Uninstall.exe" /S || fail "the second silent uninstallation ended with exit code $?"
for ((i = 0; i < 600; i++)); do
    [ -e "$folder" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "the second uninstallation left $folder"
step "passed"
