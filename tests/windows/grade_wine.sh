#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Grading from the portable zip under Wine: numora.exe prints a sheet with its code, the sheet is
# scanned at 150 dpi to PNG and to JPEG, and numora.exe grades both through the grading module
# beside it: the sheet is found and rebuilt from its code, every problem listed with both parts of
# its remainder, and the answers, left empty, all wrong.
#
# Usage: grade_wine.sh PATH-TO-numora-<version>-win64.zip      (WINEPREFIX must be set)
set -euo pipefail

zip="$(realpath "$1")"
here="$(dirname "$0")"
source "$here/wine_env.sh"
source "$here/command_line.sh"

fail() { echo "grade_wine: FAILED: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
unpacked=$(echo "$work"/numora-*-win64)
[ -f "$unpacked/numora-grading.dll" ] || fail "the zip has no numora-grading.dll beside numora.exe"
program="$(windows_path "$unpacked")\\numora.exe"
folder="$(windows_path "$work")"

wine "$program" --worksheet "$folder\\sheet.pdf" --preset 有余数除法 --seed 2024 \
    >"$work/log" 2>&1 || fail "printing the sheet: $(cat "$work/log")"
for format in png jpeg; do
    pdftoppm -"$format" -r 150 -f 1 -l 1 "$work/sheet.pdf" "$work/scan"
    scan=$(ls "$work"/scan-1.*)
    status=0
    wine "$program" --grade "$folder\\$(basename "$scan")" >"$work/graded" 2>"$work/log" ||
        status=$?
    [ "$status" = 0 ] || fail "grading the $format scan ended with exit code $status: $(cat "$work/log")"
    graded=$(tr -d '\r' <"$work/graded")
    head -n1 <<<"$graded" | grep -qF "有余数除法, sheet 1, paper number 2024-1" ||
        fail "the $format scan was not taken for the printed sheet: $graded"
    problems=$(grep -c "remainder (empty)  wrong$" <<<"$graded" || true)
    [ "$problems" -gt 0 ] || fail "no problem of the $format scan was listed: $graded"
    tail -n1 <<<"$graded" | grep -qx "  Score 0/$problems" ||
        fail "the $format scan's score is not 0/$problems: $graded"
    echo "grade_wine: the $format scan graded, $problems problems, all wrong"
    rm -f "$scan"
done
