# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows tests after wine_env.sh: the program's command line under Wine, as a
# console user meets it. Each check prints what went wrong and returns 1.

# The Windows path of a Unix path, as Wine maps it.
windows_path() {
    winepath -w "$1" 2>/dev/null
}

# PROGRAM writes worksheets into the Unix folder FOLDER under an ASCII and a Chinese name: each is
# an A4 PDF of a sheet and its answer page, with the same text under both names.
check_worksheet_command() { # PROGRAM FOLDER
    local program="$1" folder="$2" name file status first=""
    for name in ws.pdf 练习.pdf; do
        file="$folder/$name"
        rm -f "$file"
        status=0
        wine "$program" --worksheet "$(windows_path "$folder")\\$name" --seed 1 \
            >"$folder/worksheet.log" 2>&1 || status=$?
        if [ "$status" != 0 ] || [ ! -f "$file" ]; then
            echo "$program --worksheet ...\\$name ended with exit code $status and wrote" \
                "$([ -f "$file" ] || echo nothing): $(cat "$folder/worksheet.log")"
            return 1
        fi
        [ "$(head -c 5 "$file")" = "%PDF-" ] || { echo "$name is no PDF"; return 1; }
        local info
        info=$(pdfinfo "$file")
        grep -Eq '^Pages: +2$' <<<"$info" && grep -q '(A4)' <<<"$info" ||
            { echo "$name is not two A4 pages: $info"; return 1; }
        pdftotext "$file" "$file.txt"
        grep -q 口算练习 "$file.txt" || { echo "$name has no sheet title in its text"; return 1; }
        if [ -z "$first" ]; then
            first="$file.txt"
        elif ! cmp -s "$first" "$file.txt"; then
            echo "the same seed wrote different text under the names ws.pdf and $name"
            return 1
        fi
    done
}

# numora.com in the Windows folder FOLDER, the program for a console: a bad option's exit code
# and message come through; the help's Chinese arrives intact, as UTF-8 when redirected and, in a
# console of code page 437, where bytes of UTF-8 would turn into other characters. In the console,
# "numora" finds numora.com (PATHEXT) and cmd waits for its exit code.
# All of it runs in one Wine session, kept up from the first program to the end: when the session
# ended between programs, the console's cmd began a new one inside the terminal, whose desktop
# process stayed there, and cmd.exe then hung now and then before starting numora.com.
check_console_companion() { # FOLDER WORK-FOLDER
    local folder="$1" work="$2" status=0
    wine_end_session
    wineserver -p
    wine "$folder\\numora.com" --no-such-option >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 2 ] || { echo "a bad option ended with exit code $status, not 2"; return 1; }
    grep -q 'no-such-option' "$work/err" ||
        { echo "a bad option gave no message on standard error: $(cat "$work/err")"; return 1; }

    # A failure names a Chinese file name whole: messages are UTF-8 like the help.
    status=0
    wine "$folder\\numora.com" --worksheet 'C:\\不存在\\练习.pdf' >"$work/out" 2>"$work/err" ||
        status=$?
    [ "$status" = 1 ] ||
        { echo "writing into a missing folder ended with exit code $status"; return 1; }
    grep -q '练习.pdf' "$work/err" ||
        { echo "the failure lost the Chinese file name: $(cat "$work/err")"; return 1; }

    status=0
    wine "$folder\\numora.com" --help >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 0 ] || { echo "--help ended with exit code $status"; return 1; }
    grep -q '"出题"' "$work/out" ||
        { echo "--help redirected is not intact UTF-8: $(grep -a composed "$work/out")"; return 1; }

    # Under a terminal Wine gives cmd a console, which shows on the terminal as UTF-8.
    printf '%s\r\n' '@echo off' 'chcp 437 >nul' "cd /d \"$folder\"" 'numora --help' \
        'numora --no-such-option' 'echo exit code %ERRORLEVEL%' >"$work/console.bat"
    script -qec "wine cmd /c '$(windows_path "$work/console.bat")'" /dev/null \
        >"$work/console" 2>&1 || true
    grep -aq '"出题"' "$work/console" ||
        { echo "--help in a console is not intact: $(grep -a composed "$work/console")"; return 1; }
    grep -aq 'exit code 2' "$work/console" ||
        { echo "cmd did not get exit code 2 for a bad option: $(cat -v "$work/console")"
          return 1; }
    wine_end_session
}
