#!/usr/bin/env bash
# The Windows installer under Wine: installs silently for all users, with a Start-menu entry; the
# installed program starts, shows its window and ends with exit code 0 when it is closed; the
# uninstaller, silent too, removes the program and its Start-menu entry.
#
# Usage: installer_wine.sh PATH-TO-numora-<version>-win64-setup.exe      (WINEPREFIX must be set)
set -euo pipefail

setup="$(realpath "$1")"
here="$(dirname "$0")"
source "$here/wine_env.sh"
source "$here/../../scripts/lib/xvfb.sh"

step() { echo "installer_wine: $*"; }
fail() { echo "installer_wine: FAILED: $*" >&2; exit 1; }

folder=$(unix_path 'C:\Program Files\Numora')
menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Numora')

xvfb_start
trap 'wine_end_session; xvfb_cleanup' EXIT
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

# The uninstaller copies itself away and goes on from there, so its end is the folder's going.
wine "$folder/Uninstall.exe" /S || fail "the silent uninstallation ended with exit code $?"
for ((i = 0; i < 600; i++)); do
    [ -e "$folder" ] || [ -e "$menu" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "the uninstaller left $folder: $(ls -A "$folder")"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
step "uninstalled; passed"
