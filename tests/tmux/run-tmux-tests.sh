#!/usr/bin/env bash
# Real-terminal tests: runs the quorvan binary in tmux and checks what only a
# real terminal shows: the title screen, code page 437 symbols, the line
# editor's special keys as the terminal sends them, the error report and the
# fatal report, windows of fewer than 25 rows, the terminal restored with the
# game's last screen left on it (with tmux's alternate screen on and off),
# fatal signals, the plain stream with a live keyboard, and the transcript
# file of --transcript.
#
# usage: run-tmux-tests.sh QUORVAN_BINARY BUILD_DIR
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 QUORVAN_BINARY BUILD_DIR" >&2
    exit 2
fi
QUORVAN=$(realpath "$1")
BUILD_DIR=$(realpath "$2")
FIXTURE_MAKER="$BUILD_DIR/tests/make-tmux-fixture"

if ! command -v tmux >/dev/null; then
    echo "tmux is not installed (scripts/check-deps installs it)" >&2
    exit 1
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8
SOCKET="quorvan-tmux-tests-$$"
WORK=$(mktemp -d)
TIMEOUT=10  # seconds any one expected screen may take to appear

cleanup() {
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

source "$(dirname "$0")/../lib/tmux-server.sh"

. "$(dirname "$0")/../lib/test-report.sh"
# A failed case shows the pane it names as it stands.
show_detail() {  # show_detail SESSION
    echo "--- pane $1:"
    screen "$1" | sed 's/^/    |/'
}

screen() { pane "$1"; }
row() { screen "$1" | sed -n "${2}p"; }

# Waits until row n of the pane reads exactly expected.
wait_for_row() {
    local session=$1 n=$2 expected=$3 tries=$((TIMEOUT * 20))
    while [ $tries -gt 0 ]; do
        if [ "$(row "$session" "$n")" = "$expected" ]; then return 0; fi
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

check_row() {  # check_row SESSION N EXPECTED DESCRIPTION
    if wait_for_row "$1" "$2" "$3"; then pass "$4"; else fail "$4 (row $2 should read '$3')" "$1"; fi
}

check_shows() {  # check_shows SESSION TEXT DESCRIPTION
    if wait_for "$1" "$2"; then pass "$3"; else fail "$3 ('$2' not shown)" "$1"; fi
}

# A shell in a fresh pane of the given width, in the work directory, that
# starts quorvan and then reports its exit status.
start() {  # start SESSION WIDTH [TERMINAL_TYPE]
    local session=$1 width=$2 type=${3:-$TERMINAL_TYPE}
    tmx new-session -d -s "$session" -x "$width" -y 25 -c "$WORK" \
        "env PS1='$ ' TERM=$type bash --norc --noprofile"
    wait_for "$session" '$' || fail "shell prompt in $session" "$session"
    tmx send-keys -t "$session" "clear; '$QUORVAN'; echo EXIT=\$?" Enter
    wait_for "$session" "Adventure name"
}

stop() { tmx kill-session -t "$1" >/dev/null 2>&1; }

# After the program has ended: the exit status, the shell back with its
# prompt after the last screen, the terminal out of the alternate screen,
# the cursor shown and the tty in its usual modes again.
check_restored() {  # check_restored SESSION LAST_TEXT
    local session=$1 last=$2
    if ! wait_for "$session" "EXIT=0"; then
        fail "$session: quorvan exits with status 0" "$session"
        return
    fi
    pass "$session: quorvan exits with status 0"
    check_shown "$session" "$last"
    tmx send-keys -t "$session" "stty -a | tr ' ;' '\n\n' | grep -xE 'icanon|echo|icrnl' | tr '\n' ' '; echo MODES" Enter
    if wait_for "$session" "icrnl icanon echo MODES"; then
        pass "$session: line mode and echo restored"
    else
        fail "$session: line mode and echo restored" "$session"
    fi
}

# The last text still on the screen, the normal screen and a visible cursor.
check_shown() {  # check_shown SESSION LAST_TEXT
    local session=$1 last=$2
    if screen "$session" | grep -qF -- "$last"; then
        pass "$session: the last screen stays visible"
    else
        fail "$session: the last screen stays visible" "$session"
    fi
    if [ "$(tmx display -p -t "$session" '#{alternate_on}#{cursor_flag}')" = "01" ]; then
        pass "$session: normal screen and a visible cursor again"
    else
        fail "$session: normal screen and a visible cursor again" "$session"
    fi
}

# check_shown, and the tty's usual modes, for a pane left to cat (which keeps
# the modes the shell gives a command): read from outside, so that the
# screen stays as it was left.
check_modes() {  # check_modes SESSION LAST_TEXT
    local session=$1
    check_shown "$@"
    local modes
    modes=$(stty -a -F "$(tmx display -p -t "$session" '#{pane_tty}')" | tr ' ;' '\n\n' |
        grep -xE 'icanon|echo|icrnl' | tr '\n' ' ')
    if [ "$modes" = "icrnl icanon echo " ]; then
        pass "$session: line mode and echo restored"
    else
        fail "$session: line mode and echo restored ($modes)" "$session"
    fi
}

TITLE_80=(
    "QUORVAN DATABASE INTERPRETER 2.1"
    ""
    "Written by the quorvan developers"
    "           console and start-up"
    "           adventure database"
    "           turn cycle, parser, tokens"
    ""
    "Reach the authors through the quorvan"
    "project repository and its issue list:"
    "           report the adventure name,"
    "           the error number and line"
    "           and the keys you typed."
    "           Thank you for playing!"
    ""
    "Adventure name"
)

check_title() {  # check_title SESSION
    local session=$1 n=1 wrong=0 line
    for line in "${TITLE_80[@]}"; do
        wait_for_row "$session" "$n" "$line" || wrong=1
        n=$((n + 1))
    done
    if [ $wrong -eq 0 ]; then pass "$session: title screen rows 1 to 15"; else fail "$session: title screen rows 1 to 15" "$session"; fi
    if [ "$(tmx display -p -t "$session" '#{cursor_y},#{cursor_x}')" = "14,15" ]; then
        pass "$session: cursor after the name prompt's blank"
    else
        fail "$session: cursor after the name prompt's blank" "$session"
    fi
}

# --- 80 columns: the title, the line editor's keys, symbols, play ------------

test_editor_and_symbols() {
    local s=wide
    start $s 80
    check_title $s
    if [ ! -x "$FIXTURE_MAKER" ] || ! "$FIXTURE_MAKER" "$WORK"; then
        fail "$s: the test adventure could be written"
        stop $s
        return
    fi
    tmx send-keys -t $s "SYMXOLS" Left Left Left Left B
    check_row $s 15 "Adventure name SYMBOLS" "$s: Left, then typing overwrites"
    tmx send-keys -t $s Home Insert ZZ
    check_row $s 15 "Adventure name ZZSYMBOLS" "$s: Home, Ins, then typing inserts"
    tmx send-keys -t $s Home DC DC
    check_row $s 15 "Adventure name SYMBOLS" "$s: Del deletes at the position"
    tmx send-keys -t $s End "Q X"
    check_row $s 15 "Adventure name SYMBOLSQ X" "$s: End, then typing appends"
    tmx send-keys -t $s C-Left C-End
    check_row $s 15 "Adventure name SYMBOLSQ" "$s: Ctrl+Left to the word, Ctrl+End deletes to the end"
    tmx send-keys -t $s BSpace C-h
    check_row $s 15 "Adventure name SYMBOLS" "$s: Backspace (DEL or Ctrl+H) deletes before the position"
    tmx send-keys -t $s Enter
    check_row $s 1 "              One moment please..." "$s: the edited name opens the adventure"
    check_row $s 2 "Symbols ☺♥♫░█ here." "$s: bytes 1, 3, 14, 176, 219 shown as their code page 437 symbols"
    check_row $s 25 "    [Depress space bar to begin play.]" "$s: start prompt on row 25"
    tmx send-keys -t $s x Space
    check_shows $s "A quiet vault." "$s: the space bar begins play"
    check_shows $s "Location:Vault" "$s: status line on row 25"
    tmx send-keys -t $s C-c
    check_shows $s ">*Break*" "$s: Ctrl+C at the prompt is Break"
    check_shows $s "Hit any key to return to system" "$s: Break ends with the closing prompt"
    tmx send-keys -t $s q
    check_restored $s "Hit any key to return to system"
    stop $s
}

test_missing_file_80() {
    local s=report80
    start $s 80
    tmx send-keys -t $s "NOSUCH" Enter
    check_row $s 17 "<*** ERROR 53 has occured in line 250 ***>" "$s: report of the missing data file"
    check_row $s 19 "Press ENTER to attempt recovery or ESC to stop run" "$s: recovery prompt"
    # While the trap waits for its key, a too small terminal gets a notice and
    # the screen comes back as soon as it is large enough again.
    tmx resize-window -t $s -x 60 -y 25
    check_shows $s "quorvan needs 80 x 10, has 60 x 25" "$s: a narrower terminal shows a notice"
    tmx resize-window -t $s -x 80 -y 25
    check_row $s 17 "<*** ERROR 53 has occured in line 250 ***>" "$s: enlarging the terminal redraws the screen"
    check_row $s 1 "QUORVAN DATABASE INTERPRETER 2.1" "$s: the redraw includes the rows above"
    tmx send-keys -t $s Enter
    check_shows $s "<*** ERROR 5 has occured in line" "$s: Enter resumes into the empty world and fails again"
    tmx send-keys -t $s Escape
    check_shows $s "Illegal function call in" "$s: Esc gives the fatal report"
    check_shows $s "Hit any key to return to system" "$s: fatal report ends with the closing prompt"
    tmx send-keys -t $s Enter
    check_restored $s "Hit any key to return to system"
    stop $s
}

# --- 40 columns ----------------------------------------------------------------

test_forty_columns() {
    local s=narrow
    start $s 40
    check_title $s
    # The notice is shortened to the width it has rather than cut off.
    tmx resize-window -t $s -x 30 -y 25
    check_row $s 1 "Needs 40 x 10, has 30 x 25" "$s: the notice fits a 30-column terminal"
    tmx resize-window -t $s -x 40 -y 25
    check_row $s 1 "QUORVAN DATABASE INTERPRETER 2.1" "$s: the title comes back at 40 columns"
    tmx send-keys -t $s "NOSUCH" Enter
    check_row $s 17 "<*** ERROR 53 has occured in line 250" "$s: report items wrap at 40 columns"
    check_row $s 18 "***>" "$s: the last item starts the next row"
    check_row $s 20 "Press ENTER to attempt recovery or ESC t" "$s: the prompt is broken at the edge"
    tmx send-keys -t $s Escape
    check_shows $s "File not found in 250" "$s: Esc at once gives the fatal report"
    tmx send-keys -t $s Space
    check_restored $s "Hit any key to return to system"
    stop $s
}

# --- SIGTERM, SIGINT ------------------------------------------------------------

test_terminate_signal() {  # test_terminate_signal SIGNAL
    local s=signal$1 shell game
    start $s 80
    shell=$(tmx display -p -t $s '#{pane_pid}')
    game=$(pgrep -P "$shell" | head -1)
    if [ -z "$game" ]; then
        fail "$s: the quorvan process is found" "$s"
        stop $s
        return
    fi
    kill "-$1" "$game"
    check_restored $s "Adventure name"
    stop $s
}

# --- a terminal without an alternate screen ----------------------------------

# The game's screen is the terminal's own screen here; it is left as the game
# showed it, status line included.
test_no_alternate_screen() {
    local s=plain shell game
    if ! infocmp vt220 >/dev/null 2>&1 || infocmp -1 vt220 | grep -q smcup; then
        skip "$s: no terminal type without an alternate screen"
        return
    fi
    start $s 80 vt220
    tmx send-keys -t $s "SYMBOLS" Enter
    check_row $s 25 "    [Depress space bar to begin play.]" "$s: start prompt on row 25"
    tmx send-keys -t $s Space
    check_shows $s "Location:Vault" "$s: status line on row 25"
    shell=$(tmx display -p -t $s '#{pane_pid}')
    game=$(pgrep -P "$shell" | head -1)
    [ -n "$game" ] && kill -TERM "$game"
    check_restored $s "Location:Vault"
    if [ "$(row $s 25)" = "Location:Vault                      Exits:       Load: 0% Moves:   0 Score:  0" ]; then
        pass "$s: the status line is left whole"
    else
        fail "$s: the status line is left whole" "$s"
    fi
    stop $s
}

# --- keys a terminal description does not name ---------------------------------

# Terminals differ in what Home and End send (PuTTY sends ESC [1~ and ESC [4~
# under TERM=xterm, whose description says ESC OH and ESC OF; vt220 names no
# Home at all). tmux sends the ESC [1~ forms, whatever TERM says.
test_home_end_forms() {
    local type s
    for type in xterm-256color vt220; do
        infocmp "$type" >/dev/null 2>&1 || continue
        s=keys-${type%%-*}
        start $s 80 "$type"
        tmx send-keys -t $s "abcd" Home X End Y Left Left DC Home IC Z
        check_row $s 15 "Adventure name ZXbcY" "$s: Home, End, Del and Ins under TERM=$type"
        tmx send-keys -t $s C-c
        check_shows $s "Hit any key to return to system" "$s: Ctrl+C ends it"
        tmx send-keys -t $s q
        check_shows $s "EXIT=0" "$s: exit status 0"
        stop $s
    done
}

# --- a terminal type curses does not know or cannot drive ----------------------

# The plain stream on a terminal: the terminal echoes what is typed, so the
# typed lines are not written again, but the start prompt and the last status
# line are the program's own and must show. A terminal without cursor
# addressing (TERM=dumb, as in editors' shell windows) is one of these too.
test_unknown_terminal_type() {  # test_unknown_terminal_type TERMINAL_TYPE
    local s=unknown-$1
    start $s 80 "$1"
    check_shows $s "QUORVAN DATABASE INTERPRETER 2.1" "$s: the title is shown"
    if screen $s | grep -qx "QUORVAN DATABASE INTERPRETER 2.1"; then
        pass "$s: the title is a line of its own"
    else
        fail "$s: the title is a line of its own" "$s"
    fi
    if ! "$FIXTURE_MAKER" "$WORK"; then
        fail "$s: the test adventure could be written"
        stop $s
        return
    fi
    tmx send-keys -t $s "SYMBOLS" Enter
    check_shows $s "[Depress space bar to begin play.]" "$s: the start prompt is shown"
    if [ "$(screen $s | grep -c "Adventure name SYMBOLS")" = 1 ] && ! screen $s | grep -qx "SYMBOLS"; then
        pass "$s: the typed name is shown once"
    else
        fail "$s: the typed name is shown once" "$s"
    fi
    tmx send-keys -t $s " " Enter
    check_shows $s "A quiet vault." "$s: the space bar begins play"
    tmx send-keys -t $s C-d
    check_restored $s "Location:Vault"
    stop $s
}

# --- the screens expected of the model ------------------------------------------

# Sends bytes as keys: "\r" is Enter, "\x1b" Esc, "\x03" Ctrl+C, others literal.
type_keys() {  # type_keys SESSION BYTES
    local session=$1 bytes=$2 text="" i c
    for ((i = 0; i < ${#bytes}; i++)); do
        c=${bytes:i:1}
        case "$c" in
            $'\r' | $'\x1b' | $'\x03')
                [ -n "$text" ] && tmx send-keys -t "$session" -l "$text"
                text=""
                case "$c" in
                    $'\r') tmx send-keys -t "$session" Enter ;;
                    $'\x1b') tmx send-keys -t "$session" Escape ;;
                    *) tmx send-keys -t "$session" C-c ;;
                esac
                ;;
            *) text+=$c ;;
        esac
    done
    [ -n "$text" ] && tmx send-keys -t "$session" -l "$text"
    return 0
}

# The pane's rows (at most 25) and its cursor, as make-tmux-fixture --screen prints them.
pane_screen() {  # pane_screen SESSION
    local rows
    rows=$(tmx display -p -t "$1" '#{pane_height}')
    [ "$rows" -gt 25 ] && rows=25
    pane "$1" | head -n "$rows"
    for ((n = $(pane "$1" | head -n "$rows" | wc -l); n < rows; n++)); do echo; done
    tmx display -p -t "$1" 'CURSOR #{cursor_y},#{cursor_x}'
}

# Waits until the pane shows exactly what the model shows after the keys.
check_screen() {  # check_screen SESSION COLUMNS ROWS KEYS KEYS_AFTER_DISCARD DESCRIPTION
    local session=$1 expected tries=$((TIMEOUT * 20))
    expected=$("$FIXTURE_MAKER" --screen "$2" "$3" "$4" "$5")
    while [ $tries -gt 0 ]; do
        if [ "$(pane_screen "$session")" = "$expected" ]; then
            pass "$6"
            return
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "$6" "$session"
    echo "--- expected:"
    sed 's/^/    |/' <<<"$expected"
    echo "--- shown:"
    pane_screen "$session" | sed 's/^/    |/'
}

# A pane of the given size whose shell runs quorvan and then, without a
# prompt of its own, keeps the screen as quorvan left it.
start_kept() {  # start_kept SESSION COLUMNS ROWS [ALTERNATE_SCREEN]
    local session=$1
    tmx new-session -d -s "$session" -x "$2" -y "$3" -c "$WORK" \
        "env PS1='$ ' TERM=$TERMINAL_TYPE bash --norc --noprofile"
    tmx set-window-option -t "$session" alternate-screen "${4:-on}" >/dev/null
    wait_for "$session" '$' || fail "shell prompt in $session" "$session"
    rm -f "$WORK/status.$session"
    tmx send-keys -t "$session" "clear; '$QUORVAN'; echo \$? > status.$session; exec cat >/dev/null" Enter
}

wait_for_exit() {  # wait_for_exit SESSION EXPECTED_STATUS DESCRIPTION
    local tries=$((TIMEOUT * 20))
    while [ $tries -gt 0 ] && [ ! -s "$WORK/status.$1" ]; do
        sleep 0.05
        tries=$((tries - 1))
    done
    if [ "$(cat "$WORK/status.$1" 2>/dev/null)" = "$2" ]; then pass "$3"; else fail "$3" "$1"; fi
}

# Game over, Break and the fatal report, with tmux's alternate screen on and
# off: rows 1 to 25 and the cursor are the model's, nothing else.
test_last_screen() {  # test_last_screen on|off
    local alternate=$1 s keys later name
    for name in gameover break fatal; do
        case $name in
            gameover) keys=$'SYMBOLS\r ZAP\r\rEND\r' later="" ;;
            break) keys=$'SYMBOLS\r \x03' later="q" ;;
            fatal) keys=$'SYMBOLS\r ZAP\r\x1b' later="x" ;;
        esac
        s=last-$name-$alternate
        start_kept $s 80 25 "$alternate"
        wait_for $s "Adventure name"
        type_keys $s "$keys"
        [ -n "$later" ] && wait_for $s "Hit any key to return to system" && type_keys $s "$later"
        wait_for_exit $s 0 "$s: exit status 0"
        check_screen $s 80 25 "$keys" "$later" "$s: rows 1 to 25 and the cursor are the model's last screen"
        check_modes $s "Location:Vault"
        stop $s
    done
}

# Windows of fewer than 25 rows: the status line on the last row, the rows
# above following the text, the trap's report, and the last screen kept.
test_small_window() {  # test_small_window COLUMNS ROWS
    local columns=$1 rows=$2 s=small-$1x$2 keys
    start_kept $s "$columns" "$rows"
    check_screen $s "$columns" "$rows" "" "" "$s: the title screen, the name prompt in view"
    keys=$'SYMBOLS\r'
    type_keys $s "$keys"
    check_screen $s "$columns" "$rows" "$keys" "" "$s: the start prompt on the last row"
    keys+=" "
    type_keys $s " "
    check_screen $s "$columns" "$rows" "$keys" "" "$s: play begins, status line on the last row"
    local turn
    for turn in 1 2 3 4 5 6 7 8 9 10; do
        keys+=$'L\r'
        type_keys $s $'L\r'
    done
    check_screen $s "$columns" "$rows" "$keys" "" "$s: after ten turns the window shows the newest text"
    if row $s "$rows" | grep -q 'Exits:'; then
        pass "$s: the status line is on the terminal's last row"
    else
        fail "$s: the status line is on the terminal's last row" "$s"
    fi
    keys+=$'ZAP\r'
    type_keys $s $'ZAP\r'
    check_screen $s "$columns" "$rows" "$keys" "" "$s: the trap's report and prompt in view"
    keys+=$'\x1b'
    type_keys $s $'\x1b'
    wait_for $s "Hit any key to return to system"
    type_keys $s "x"
    wait_for_exit $s 0 "$s: exit status 0"
    check_screen $s "$columns" "$rows" "$keys" "x" "$s: what was shown last stays"
    check_modes $s "Hit any key to return to system"
    stop $s
}

# 25 rows to 24 and back while a line is typed: each size redrawn at once.
test_resize_rows() {
    local s=resize keys=$'SYMBOLS\r '
    start_kept $s 80 25
    wait_for $s "Adventure name"
    type_keys $s "$keys"
    for turn in 1 2 3 4 5 6 7 8; do keys+=$'L\r'; done
    type_keys $s "${keys#$'SYMBOLS\r '}"
    keys+="LOO"
    type_keys $s "LOO"
    check_screen $s 80 25 "$keys" "" "$s: 80 x 25 during play"
    tmx resize-window -t $s -x 80 -y 24
    check_screen $s 80 24 "$keys" "" "$s: down to 24 rows: rows 2 to 24 and the status line"
    tmx resize-window -t $s -x 80 -y 25
    check_screen $s 80 25 "$keys" "" "$s: back to 25 rows"
    type_keys $s $'\x03'
    wait_for $s "Hit any key to return to system"
    type_keys $s "q"
    wait_for_exit $s 0 "$s: Break ends it"
    stop $s
}

# A window too small to play: Ctrl+C ends it at once, and so does SIGINT.
test_break_at_notice() {
    local s=notice-break
    start_kept $s 80 8
    check_shows $s "quorvan needs a terminal of at least 80 x 10; this one is 80 x 8" "$s: the notice"
    type_keys $s $'\x03'
    wait_for_exit $s 0 "$s: Ctrl+C at the notice ends the program"
    check_modes $s "quorvan needs"
    stop $s
    s=notice-int
    start_kept $s 80 8
    wait_for $s "quorvan needs"
    kill -INT "$(pgrep -P "$(tmx display -p -t $s '#{pane_pid}')" | head -1)"
    wait_for_exit $s 0 "$s: SIGINT at the notice ends the program"
    stop $s
}

# A fatal signal gives the terminal back before the process dies as it would.
test_quit_signal() {
    local s=quit game
    tmx new-session -d -s $s -x 80 -y 25 -c "$WORK" "env PS1='$ ' TERM=$TERMINAL_TYPE bash --norc --noprofile"
    wait_for $s '$' || fail "shell prompt in $s" "$s"
    tmx send-keys -t $s "clear; '$QUORVAN'; echo STATUS=\$?; stty -a | tr ' ;' '\n\n' | grep -xE 'icanon|echo|icrnl' | tr '\n' ' '; echo MODES" Enter
    wait_for $s "Adventure name"
    type_keys $s $'SYMBOLS\r '
    wait_for $s "Location:Vault"
    game=$(pgrep -P "$(tmx display -p -t $s '#{pane_pid}')" | head -1)
    kill -QUIT "$game"
    check_shows $s "STATUS=131" "$s: SIGQUIT ends the process with its own status"
    check_shows $s "icrnl icanon echo MODES" "$s: line mode and echo restored"
    if [ "$(tmx display -p -t "$s" '#{alternate_on}#{cursor_flag}')" = "01" ]; then
        pass "$s: normal screen and a visible cursor again"
    else
        fail "$s: normal screen and a visible cursor again" "$s"
    fi
    stop $s
}

# The plain stream with the keyboard live: through tee, and with --plain.
# Each typed line shows once on the terminal and once in the log, and the
# space bar alone starts play.
test_live_keyboard() {  # test_live_keyboard pipe|plain
    local s=live-$1 command
    tmx new-session -d -s $s -x 80 -y 25 -c "$WORK" "env PS1='$ ' TERM=$TERMINAL_TYPE bash --norc --noprofile"
    wait_for $s '$'
    case $1 in
        pipe) command="'$QUORVAN' | tee play.log" ;;
        plain) command="'$QUORVAN' --plain" ;;
    esac
    tmx send-keys -t $s "clear; $command; echo EXIT=\$?" Enter
    wait_for $s "Adventure name" || fail "$s: the title" "$s"
    type_keys $s $'SYMBOLS\r'
    check_shows $s "[Depress space bar to begin play.]" "$s: the start prompt"
    type_keys $s " "
    check_shows $s "A quiet vault.>" "$s: the space bar alone begins play"
    type_keys $s $'LOOK AROUND\r'
    check_shows $s "I don't know how to LOOK." "$s: a command is answered"
    type_keys $s $'ZAP\r'
    check_shows $s "Press ENTER to attempt recovery or ESC to stop run" "$s: the trap's prompt"
    # x beeps and its Enter is dropped with it; the next Enter resumes.
    type_keys $s $'x\r'
    type_keys $s $'\r'
    check_shows $s "Press ENTER to attempt recovery or ESC to stop run >" "$s: Enter at the trap resumes"
    type_keys $s $'END\r'
    check_shows $s "The game is over.  Your final score is 0." "$s: game over"
    check_shows $s "EXIT=0" "$s: exit status 0"
    local pane
    pane=$(screen $s)
    if [ "$(grep -c "Adventure name SYMBOLS" <<<"$pane")" = 1 ] && [ "$(grep -c "LOOK AROUND" <<<"$pane")" = 1 ] &&
        [ "$(grep -c "run >END$" <<<"$pane")" = 1 ] && ! grep -qx "SYMBOLS" <<<"$pane" && ! grep -q "Hello?" <<<"$pane"; then
        pass "$s: each typed line shows once, no empty command reaches the game"
    else
        fail "$s: each typed line shows once, no empty command reaches the game" "$s"
    fi
    if [ "$1" = pipe ]; then
        if [ "$(grep -c "^Adventure name SYMBOLS$" "$WORK/play.log")" = 1 ] &&
            [ "$(grep -c "^A quiet vault.>LOOK AROUND$" "$WORK/play.log")" = 1 ]; then
            pass "$s: each typed line is once in the log"
        else
            fail "$s: each typed line is once in the log"
            sed 's/^/    |/' "$WORK/play.log"
        fi
    fi
    tmx send-keys -t $s "stty -a | tr ' ;' '\n\n' | grep -xE 'icanon|echo|icrnl' | tr '\n' ' '; echo MODES" Enter
    if wait_for $s "icrnl icanon echo MODES"; then pass "$s: line mode and echo restored"; else fail "$s: line mode and echo restored" "$s"; fi
    stop $s
}

# --- --transcript ---------------------------------------------------------------

# The running text written through while the game plays on the screen: killed
# with SIGKILL at the trap's prompt, the file holds every row the pane showed
# (the text area, its last rows the file's last lines) and, at 80 columns,
# all that the plain stream writes of the same keys.
test_transcript_killed() {  # test_transcript_killed WIDTH
    local width=$1 s=transcript-$1 file="$WORK/transcript-$1.txt" keys game shown rows
    if ! "$FIXTURE_MAKER" "$WORK"; then
        fail "$s: the test adventure could be written"
        return
    fi
    rm -f "$file"
    tmx new-session -d -s $s -x "$width" -y 25 -c "$WORK" "env PS1='$ ' TERM=$TERMINAL_TYPE bash --norc --noprofile"
    wait_for $s '$' || fail "shell prompt in $s" "$s"
    tmx send-keys -t $s "clear; '$QUORVAN' --transcript '$file'; echo EXIT=\$?" Enter
    wait_for $s "Adventure name"
    type_keys $s $'SYMBOLS\r'
    wait_for $s "[Depress space bar to begin play.]"
    type_keys $s " "
    wait_for $s "Location:Vault"
    keys=""
    for turn in 1 2 3 4 5 6 7 8 9 10 11 12; do keys+=$'L\r'; done
    type_keys $s "$keys"$'LOOK AROUND\rZAP\r'
    if ! wait_for $s "Press ENTER to attempt recovery"; then
        fail "$s: the trap's prompt after a dozen turns" "$s"
        stop $s
        return
    fi
    sleep 0.2
    shown=$(pane $s | head -n 24)
    game=$(pgrep -P "$(tmx display -p -t $s '#{pane_pid}')" | head -1)
    kill -KILL "$game"
    check_shows $s "EXIT=137" "$s: killed by SIGKILL"
    # The pane's text rows up to the last one that holds anything.
    rows=$(awk 'NF { last = NR } { line[NR] = $0 } END { for (i = 1; i <= last; i++) print line[i] }' <<<"$shown")
    if [ "$(tail -n "$(wc -l <<<"$rows")" "$file")" = "$rows" ]; then
        pass "$s: the file ends with every row shown before the kill"
    else
        fail "$s: the file ends with every row shown before the kill" "$s"
        diff <(echo "$rows") <(tail -n "$(wc -l <<<"$rows")" "$file") | sed 's/^/    |/'
    fi
    if [ "$width" = 80 ]; then
        local plain
        plain=$(cd "$WORK" && printf '%s' $'SYMBOLS\r '"$keys"$'LOOK AROUND\rZAP\r' | "$QUORVAN")
        # What the stream writes before the keys ran out, less the status line it ends with.
        if [ "$(cat "$file")" = "${plain%$'\n'*}" ]; then
            pass "$s: the file holds all the plain stream writes of the same keys"
        else
            fail "$s: the file holds all the plain stream writes of the same keys"
            diff <(echo "${plain%$'\n'*}") "$file" | sed 's/^/    |/'
        fi
    fi
    stop $s
}

# A file that cannot take the transcript: refused on standard error with
# status 2 before the terminal is taken over.
test_transcript_refused() {
    local s=transcript-refused
    mkdir -p "$WORK/a-folder"
    tmx new-session -d -s $s -x 80 -y 25 -c "$WORK" "env PS1='$ ' TERM=$TERMINAL_TYPE bash --norc --noprofile"
    wait_for $s '$' || fail "shell prompt in $s" "$s"
    tmx send-keys -t $s "clear; '$QUORVAN' --transcript a-folder; echo EXIT=\$?" Enter
    check_shows $s "quorvan: cannot write the transcript to 'a-folder': it is a folder" "$s: the reason is given"
    check_shows $s "EXIT=2" "$s: exit status 2"
    if ! screen $s | grep -q "QUORVAN DATABASE INTERPRETER" &&
        [ "$(tmx display -p -t "$s" '#{alternate_on}')" = 0 ]; then
        pass "$s: the game never started"
    else
        fail "$s: the game never started" "$s"
    fi
    stop $s
}

test_editor_and_symbols
test_unknown_terminal_type no-such-terminal-type
test_unknown_terminal_type dumb
test_home_end_forms
test_no_alternate_screen
test_missing_file_80
test_terminate_signal TERM
# Sent from another shell (the keyboard's Ctrl+C is a key here, not a signal).
test_terminate_signal INT
test_forty_columns
test_last_screen on
test_last_screen off
test_small_window 80 24
test_small_window 40 24
test_small_window 80 12
test_resize_rows
test_break_at_notice
test_quit_signal
test_live_keyboard pipe
test_live_keyboard plain
test_transcript_killed 80
test_transcript_killed 40
test_transcript_refused

summary
