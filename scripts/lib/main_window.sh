# SPDX-License-Identifier: GPL-3.0-or-later
# The main window's places that the end-to-end tests, the screenshots and the benchmarks click
# and read, in inside coordinates at 96 dpi, as the window's layout table places them. Sourced
# after xvfb.sh; works on the window last waited for (WIN_X, WIN_Y).
#
#   press NAME            clicks a button: generate (出题), grade (阅卷) or game (轻松一课)
#   set_setting NAME TEXT replaces the text of a settings box: speed, count, time, min or max
#   set_answer ROW TEXT   replaces the text of row ROW's answer box (rows 1 to 30)
#   panel_colour ROW      prints "R G B" from the middle of row ROW's indicator panel
#   replace_text X Y TEXT clicks into the box at X, Y and replaces its text, however long
#   check_zero_sheet ROW=TEXT...
#                         sets both operand bounds to 0, so every problem is 0+0= or 0-0= and its
#                         answer 0; generates, types the answers given, grades, and reads every
#                         panel: lime where the answer is "0", red elsewhere. A wrong panel is
#                         reported on standard error and returns 1
#
# MAIN_WINDOW_SCALE (1 unless set) is the device pixel ratio the program draws at.

MAIN_WINDOW_SCALE="${MAIN_WINDOW_SCALE:-1}"

declare -A MAIN_WINDOW_PLACES=(
    [generate]="164 592" [grade]="257 592" [game]="567 592"
    [speed]="567 509" [count]="567 536" [time]="567 563" [min]="179 509" [max]="179 536"
)
# The answer boxes' lefts by column and tops by place in the column; a row's panel stands 63
# pixels right of its box.
MAIN_WINDOW_BOX_LEFTS=(151 399 671)
MAIN_WINDOW_BOX_TOPS=(42 89 135 180 226 272 318 363 409 455)

scaled_click() {
    click $(($1 * MAIN_WINDOW_SCALE)) $(($2 * MAIN_WINDOW_SCALE))
}

replace_text() {
    scaled_click "$1" "$2"
    # The boxes drop Ctrl+letter, so the old text goes as a selection from the end to the start.
    xdotool key --clearmodifiers End shift+Home BackSpace
    [ -z "$3" ] || xdotool type --delay 20 "$3"
}

press() {
    scaled_click ${MAIN_WINDOW_PLACES[$1]}
}

set_setting() {
    replace_text ${MAIN_WINDOW_PLACES[$1]} "$2"
}

answer_box_middle() { # row -> "x y"
    echo "$((MAIN_WINDOW_BOX_LEFTS[($1 - 1) / 10] + 28)) $((MAIN_WINDOW_BOX_TOPS[($1 - 1) % 10] + 11))"
}

set_answer() {
    replace_text $(answer_box_middle "$1") "$2"
}

panel_colour() {
    local x y
    read -r x y <<<"$(answer_box_middle "$1")"
    pixel $(((x + 46) * MAIN_WINDOW_SCALE)) $((y * MAIN_WINDOW_SCALE))
}

check_zero_sheet() {
    set_setting min 0
    set_setting max 0
    press generate
    local -A answers=()
    local pair row expected actual
    for pair in "$@"; do
        answers[${pair%%=*}]=${pair#*=}
        set_answer "${pair%%=*}" "${pair#*=}"
    done
    press grade
    for ((row = 1; row <= 30; row++)); do
        expected="255 0 0"
        [ "${answers[$row]-}" != 0 ] || expected="0 255 0"
        actual=$(panel_colour "$row")
        if [ "$actual" != "$expected" ]; then
            echo "panel $row should be ($expected) but is ($actual)" >&2
            return 1
        fi
    done
}
