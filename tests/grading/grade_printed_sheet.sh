#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sheets as the program prints them, scanned at 150 dpi and graded by the program: the sheet is
# found and rebuilt from its code, every problem listed with both parts of its remainder, and
# the answers, left empty, all wrong.
#   grade_printed_sheet.sh NUMORA
set -euo pipefail
numora="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
"$numora" --worksheet "$folder/sheet.pdf" --preset 有余数除法 --seed 2024
pdftoppm -png -r 150 -f 1 -l 1 "$folder/sheet.pdf" "$folder/scan"
graded="$(LANG=C LC_ALL=C "$numora" --grade "$folder/scan-1.png")"
head -n1 <<<"$graded" | grep -qF "有余数除法, sheet 1, paper number 2024-1"
problems=$(grep -c "remainder (empty)  wrong$" <<<"$graded")
[ "$problems" -gt 0 ]
tail -n1 <<<"$graded" | grep -qx "  Score 0/$problems"

# A sheet of 30 problems as the practice window composes them carries the problems themselves.
"$numora" --worksheet "$folder/rows.pdf" --max 50 --all-operations --seed 7
pdftoppm -png -r 150 -f 1 -l 1 "$folder/rows.pdf" "$folder/rows"
graded="$(LANG=C LC_ALL=C "$numora" --grade "$folder/rows-1.png")"
head -n1 <<<"$graded" | grep -qxF "$folder/rows-1.png: 口算练习, sheet 1"
[ "$(grep -c "read (empty)  wrong$" <<<"$graded")" -eq 30 ]
tail -n1 <<<"$graded" | grep -qx "  Score 0/30"
