#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# numora --grade PHOTO... --marked OUT.pdf: the marked pages are written, one a graded photo, a
# photo that cannot be graded left out; --marked without a file, or naming a photo, is refused
# with exit 2 and the photo left as it was.
#   grade_marked_pdf.sh NUMORA
set -euo pipefail
numora="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
export LANG=C LC_ALL=C
"$numora" --worksheet "$folder/sheet.pdf" --preset 有余数除法 --seed 2024
pdftoppm -png -r 150 -f 1 -l 1 "$folder/sheet.pdf" "$folder/scan"
printf 'no picture' > "$folder/note.png"

status=0
"$numora" --grade "$folder/scan-1.png" "$folder/note.png" --marked "$folder/marked.pdf" \
    > /dev/null 2>&1 || status=$?
[ "$status" -eq 3 ]
pdfinfo "$folder/marked.pdf" | grep -qx "Pages: *1"

refused() {
    local status=0
    "$numora" "$@" > "$folder/out" 2> "$folder/err" || status=$?
    [ "$status" -eq 2 ] && [ -s "$folder/err" ] && [ ! -s "$folder/out" ]
}
cp "$folder/scan-1.png" "$folder/before.png"
refused --grade "$folder/scan-1.png" --marked
refused --grade "$folder/scan-1.png" --marked=
refused --grade "$folder/scan-1.png" --marked "$folder/scan-1.png"
cmp -s "$folder/scan-1.png" "$folder/before.png"
