#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What numora.exe carries for Windows, read from the file itself: a GUI program (no console
# window), the icon with its six images, the version details (described as "Numora"), and the
# manifest (per-monitor DPI aware, Windows 10 and 11, the invoking user's rights).
#
# Usage: exe_resources.sh PATH-TO-numora.exe VERSION
set -euo pipefail
exe="$1"
version="$2"
fail() { echo "exe_resources: FAILED: $*" >&2; exit 1; }

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a GUI program (it would open a console)"

# The resource tree: types at the first level (3 spaces in), their entries below them.
entries_of_type() { # type id -> number of entries, empty when the type is missing
    awk -v type="$1" '
        found { if (match($0, /IDs: [0-9]+/)) print substr($0, RSTART + 5, RLENGTH - 5) + 0; exit }
        $0 ~ ("^[0-9a-f]+   Entry: ID: " type ",") { found = 1 }' <<<"$headers"
}
[ "$(entries_of_type 0x000003)" = 6 ] || fail "the icon does not have six images"
[ -n "$(entries_of_type 0x00000e)" ] || fail "no icon group"
[ -n "$(entries_of_type 0x000010)" ] || fail "no version details"
[ "$(entries_of_type 0x000018)" = 1 ] || fail "no manifest for the process"

texts=$(strings -a -el "$exe")
grep -qx "$version" <<<"$texts" || fail "the version details do not give $version"
grep -qx "Numora" <<<"$texts" || fail "the version details do not name Numora"
# Task Manager shows the file's description as the program's name.
description=$(grep -A1 -x FileDescription <<<"$texts" | sed -n 2p)
[ "$description" = Numora ] || fail "the file's description is \"$description\", not \"Numora\""
manifest=$(strings -a "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
for expected in PerMonitorV2 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -qF "$expected" <<<"$manifest" || fail "the manifest lacks $expected"
done
echo "exe_resources: GUI program, icon of six images, version $version, manifest: passed"
