#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable zip from the command line, under Wine without a display: what the zip holds beside
# numora.exe (numora.com for a console, the licences together), numora.com's exit codes and
# output in and out of a console, and worksheets written by numora.exe and by numora.com under an
# ASCII and a Chinese file name.
#
# Usage: console_wine.sh PATH-TO-numora-<version>-win64.zip      (WINEPREFIX must be set)
set -euo pipefail

zip="$(realpath "$1")"
here="$(dirname "$0")"
source "$here/wine_env.sh"
source "$here/command_line.sh"

fail() { echo "console_wine: FAILED: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'wine_end_session; rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
unpacked=$(echo "$work"/numora-*-win64)
[ -f "$unpacked/numora.exe" ] && [ -f "$unpacked/numora.com" ] ||
    fail "the zip lacks numora.exe or numora.com beside it"
[ -f "$unpacked/licenses/numora-cjk-font-licence.txt" ] ||
    fail "the font licence is not in licenses/"
[ ! -e "$unpacked/bin" ] || fail "the zip has a bin folder: $(ls "$unpacked/bin")"
echo "console_wine: numora.com beside numora.exe, the licences in licenses/"

folder=$(windows_path "$unpacked")
check_console_companion "$folder" "$work" >"$work/failure" ||
    fail "numora.com: $(cat "$work/failure")"
echo "console_wine: numora.com's exit codes and output: passed"
for program in numora.exe numora.com; do
    check_worksheet_command "$folder\\$program" "$work" >"$work/failure" ||
        fail "$program: $(cat "$work/failure")"
    echo "console_wine: worksheets written by $program as ws.pdf and 练习.pdf"
done
