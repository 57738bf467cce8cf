#!/usr/bin/env bash
# Fault tests: drives the built quorvan binary through a full disk, missing
# and read-only folders, input that ends at any point, files that cannot be
# what they claim (endless, enormous, special, a moved end mark), saves killed
# part-way, terminating signals at every kind of wait, while busy and during
# saves, and a terminal shrunk to 10 x 5.
# The plain stream serves where no terminal is needed; tmux (a server of its
# own) where one is.
#
# usage: run-fault-tests.sh QUORVAN_BINARY BUILD_DIR   (the build's tests/make-fault-fixture
# writes the adventure played)
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 QUORVAN_BINARY BUILD_DIR" >&2
    exit 2
fi
QUORVAN=$(realpath "$1")
BUILD_DIR=$(realpath "$2")

export LANG=C.UTF-8 LC_ALL=C.UTF-8
WORK=$(mktemp -d)
SOCKET="faults-$$"
MOUNTS=()
TIMEOUT=10  # seconds any one expected screen or exit may take

cleanup() {
    stop_writers
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1
    local m
    for m in "${MOUNTS[@]}"; do umount "$m" >/dev/null 2>&1; done
    chattr -R -i "$WORK" >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "$0")/../lib/test-report.sh"

# --- The adventure ----------------------------------------------------------

FIXTURE_MAKER="$BUILD_DIR/tests/make-fault-fixture"
GAME=$WORK/game
mkdir -p "$GAME/template"
"$FIXTURE_MAKER" "$GAME/template" || {
    fail "the fault adventure could be written"
    summary
    exit 1
}

# A fresh play directory holding only the adventure.
fresh() {  # fresh NAME -> prints the directory
    local dir=$WORK/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$GAME/template/FAULTS.DAT" "$GAME/template/FAULTS.REF" "$dir/"
    echo "$dir"
}

# Plays KEYS through the plain stream in DIR; the transcript goes to DIR/out,
# the exit status to DIR/status. Extra shell commands (limits) run first.
play() {  # play DIR KEYS [SETUP]
    local dir=$1 keys=$2 setup=${3:-:}
    (cd "$dir" && printf '%b' "$keys" | (eval "$setup"; exec timeout -k 1 "$TIMEOUT" "$QUORVAN") | cat >"$dir/out"
     echo "${PIPESTATUS[1]}" >"$dir/status")
}

status_is_zero() { [ "$(cat "$1/status")" = 0 ]; }
shows() { grep -qF -- "$2" "$1/out"; }
# The files of DIR besides the adventure, one name a line, sorted.
others() { (cd "$1" && find . -mindepth 1 ! -name FAULTS.DAT ! -name FAULTS.REF | sed 's|^\./||' | sort); }
only_files() {  # only_files DIR NAMES... : nothing else lies there
    local dir=$1
    shift
    [ "$(others "$dir")" = "$(printf '%s\n' "$@" | sed '/^$/d' | sort)" ]
}
# A complete save file of the fault adventure: 290 + objectEnd (2) CR LF lines.
complete_save() {
    [ "$(wc -l <"$1")" -eq 292 ] && [ "$(tail -c 5 "$1" | od -An -c | tr -d ' ')" = '255\r\n' ]
}

SAVE_KEYS='FAULTS\n SAVE\nGAME\n'
SAVES_IN_STREAM=3000

# --- A save on a full disk ----------------------------------------------------

test_file_size_limit() {
    local dir
    dir=$(fresh size-limit)
    play "$dir" "$SAVE_KEYS"
    cp "$dir/GAME.SAV" "$WORK/earlier.sav"
    # The new save differs from the earlier one (a higher score).
    play "$dir" 'FAULTS\n SCORE\nSAVE\nGAME\n' "ulimit -f 1; trap '' XFSZ"
    check "file-size limit: the save reports failure 61" shows "$dir" "<*** ERROR 61 has occured in line"
    check "file-size limit: the run still ends with status 0" status_is_zero "$dir"
    check "file-size limit: the earlier save file is intact" cmp -s "$dir/GAME.SAV" "$WORK/earlier.sav"
    check "file-size limit: no partial or temporary file is left" only_files "$dir" GAME.SAV out status
}

test_full_tmpfs() {
    local dir disk
    dir=$(fresh full-disk)
    disk=$dir/disk
    mkdir -p "$disk"
    if ! mount -t tmpfs -o size=4k tmpfs "$disk" 2>/dev/null; then
        skip "full disk: a small tmpfs cannot be mounted here"
        return
    fi
    MOUNTS+=("$disk")
    play "$dir" 'FAULTS\n SAVE\ndisk/GAME\n'
    if ! complete_save "$disk/GAME.SAV"; then
        fail "full disk: the first save fits the one page of the disk"
        return
    fi
    cp "$disk/GAME.SAV" "$WORK/earlier-disk.sav"
    play "$dir" 'FAULTS\n SCORE\nSAVE\ndisk/GAME\n'
    check "full disk: the save reports failure 61" shows "$dir" "<*** ERROR 61 has occured in line"
    check "full disk: the earlier save file is intact" cmp -s "$disk/GAME.SAV" "$WORK/earlier-disk.sav"
    check "full disk: no partial or temporary file is left" \
        test "$(ls -A "$disk")" = GAME.SAV
}

# --- Saves where no file can be made -----------------------------------------

test_missing_directory() {
    local dir
    dir=$(fresh missing-dir)
    play "$dir" 'FAULTS\n SAVE\nnowhere/GAME\n'
    check "missing directory: the save reports failure 76" shows "$dir" "<*** ERROR 76 has occured in line"
    check "missing directory: nothing is created" only_files "$dir" out status
}

# Root writes through permission bits, so the folder is made read-only by a
# read-only bind mount, or else by the immutable attribute.
test_read_only_directory() {
    local dir saves how=""
    dir=$(fresh read-only)
    saves=$dir/saves
    mkdir -p "$saves"
    play "$dir" 'FAULTS\n SAVE\nsaves/GAME\n'
    cp "$saves/GAME.SAV" "$WORK/earlier-ro.sav"
    if mount --bind "$saves" "$saves" 2>/dev/null; then
        MOUNTS+=("$saves")
        if mount -o remount,bind,ro "$saves" 2>/dev/null; then how="read-only bind"; fi
    fi
    if [ -z "$how" ] && chattr +i "$saves" 2>/dev/null; then how="immutable folder"; fi
    if [ -z "$how" ] || touch "$saves/probe" 2>/dev/null; then
        rm -f "$saves/probe"
        skip "read-only directory: neither a read-only bind nor chattr +i works here"
        return
    fi
    play "$dir" 'FAULTS\n SCORE\nSAVE\nsaves/GAME\n'
    check "read-only directory ($how): the save reports a failure" shows "$dir" "<*** ERROR"
    check "read-only directory: the earlier save file is intact" cmp -s "$saves/GAME.SAV" "$WORK/earlier-ro.sav"
    check "read-only directory: nothing else is created" test "$(ls -A "$saves")" = GAME.SAV
    chattr -i "$saves" 2>/dev/null
}

# --- Input that ends at any point ----------------------------------------------

test_input_ends() {
    local dir
    dir=$(fresh null-input)
    (cd "$dir" && timeout "$TIMEOUT" "$QUORVAN" </dev/null >"$dir/out" 2>&1; echo $? >"$dir/status")
    check "input from /dev/null: status 0 after the name prompt" \
        eval 'status_is_zero "$dir" && shows "$dir" "Adventure name"'
    (cd "$dir" && timeout "$TIMEOUT" "$QUORVAN" <&- >"$dir/out" 2>&1; echo $? >"$dir/status")
    check "standard input closed: status 0" status_is_zero "$dir"

    # Each script stops at another wait of the program.
    local cases=(
        'FAU|in the middle of the name'
        'FAULTS\n|at the space-bar prompt'
        'FAULTS\n x|at the space-bar prompt after another key'
        'FAULTS\n TAKE LA|in the middle of a command'
        'FAULTS\n \n|after an empty command'
        'FAULTS\n SAVE\n|at the save prompt'
        'FAULTS\n SAVE\nGA|in the middle of a save name'
        'FAULTS\n LOAD\nNOSUCH\n|at the trap prompt after a failed restore'
        'FAULTS\n BOOM\n|at the error trap prompt'
        'FAULTS\n BOOM\nx|at the error trap prompt after a refused key'
        'FAULTS\n BOOM\n\x1b|at the fatal report'
        'FAULTS\n BOOM\n\r\x1bx|after the fatal report'
        'MISSING\n|after a failed open of the data file'
        'MISSING\n\n\n|after recoveries that fail again'
        'FAULTS\n TAKE LAMP\x03|after Break'
        'FAULTS\n QUIT\nmore|after game over'
    )
    local entry keys what n=0
    for entry in "${cases[@]}"; do
        keys=${entry%%|*}
        what=${entry#*|}
        n=$((n + 1))
        dir=$(fresh "ends-$n")
        play "$dir" "$keys"
        check "input ends $what: status 0" status_is_zero "$dir"
        check "input ends $what: no file left behind" only_files "$dir" out status
    done
}

# --- Terminating signals ---------------------------------------------------------

signal_during_saves() {  # signal_during_saves SIGNAL RUNS
    local signal=$1 runs=$2 dir keys="FAULTS\\n " i bad=0 delay interrupted=0
    # Enough saves that the signal comes while they are still being written.
    for i in $(seq 1 "$SAVES_IN_STREAM"); do keys+="SCORE\\nSAVE\\nGAME\\n"; done
    for i in $(seq 1 "$runs"); do
        dir=$(fresh "save-signal-$signal-$i")
        printf '%b' "$keys" >"$dir/keys"
        (cd "$dir" && exec "$QUORVAN" <keys >out 2>&1) &
        local pid=$!
        delay=$(printf '0.%02d' $((RANDOM % 30 + 5)))
        sleep "$delay"
        kill -s "$signal" "$pid" 2>/dev/null
        wait "$pid"
        echo $? >"$dir/status"
        if ! status_is_zero "$dir"; then bad=1; echo "    run $i (after ${delay}s): status $(cat "$dir/status")"; fi
        [ "$(grep -c 'Save file' "$dir/out")" -lt "$SAVES_IN_STREAM" ] && interrupted=$((interrupted + 1))
        if [ -e "$dir/GAME.SAV" ] && ! complete_save "$dir/GAME.SAV"; then
            bad=1
            echo "    run $i (after ${delay}s): partial GAME.SAV"
        fi
        if ! only_files "$dir" keys out status GAME.SAV && ! only_files "$dir" keys out status; then
            bad=1
            echo "    run $i (after ${delay}s): left $(others "$dir" | tr '\n' ' ')"
        fi
    done
    if [ $interrupted -eq 0 ]; then
        echo "    the signal never came before the last save"
        bad=1
    fi
    [ $bad -eq 0 ]
}

# The plain stream waiting for input that has not come yet (a pipe that stays
# open): a signal ends the wait at once.
signal_while_waiting() {  # signal_while_waiting SIGNAL KEYS
    local signal=$1 keys=$2 dir
    dir=$(fresh "wait-signal-$signal")
    mkfifo "$WORK/keys-$signal"
    (cd "$dir" && exec "$QUORVAN" <"$WORK/keys-$signal" >out 2>&1) &
    local pid=$!
    exec 7>"$WORK/keys-$signal"
    printf '%b' "$keys" >&7
    sleep 0.5
    kill -s "$signal" "$pid"
    local tries=$((TIMEOUT * 20))
    while [ $tries -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.05
        tries=$((tries - 1))
    done
    exec 7>&-  # the end of input, should the signal not have ended the run
    wait "$pid"
    local status=$?
    rm -f "$WORK/keys-$signal"
    [ $tries -gt 0 ] && [ $status -eq 0 ] && only_files "$dir" out
}

test_signals_while_stream_waits() {
    check "SIGTERM while the plain stream awaits a command: status 0 at once" \
        signal_while_waiting TERM 'FAULTS\n TAKE LA'
    check "SIGHUP while the plain stream awaits the error trap's key: status 0 at once" \
        signal_while_waiting HUP 'FAULTS\n BOOM\n'
}

test_signals_during_saves() {
    check "SIGTERM during a stream of saves: status 0, no partial or temporary file" signal_during_saves TERM 12
    check "SIGHUP during a stream of saves: status 0, no partial or temporary file" signal_during_saves HUP 6
}

# --- Files that cannot be what they claim ----------------------------------------

# Seconds since the epoch, with fractions, for runs that must end at once.
now() { date +%s.%N; }
within() {  # within START SECONDS: no more than SECONDS have passed since START
    awk -v start="$1" -v limit="$2" -v end="$(now)" 'BEGIN { exit !(end - start <= limit) }'
}
PROMPTLY=10  # seconds a refusal may take, sanitizer builds on a busy machine included (a refusal that blocks never ends)

WRITERS=()
# An endless writer into a FIFO; it blocks until a reader opens the FIFO.
endless_writer() {  # endless_writer FIFO
    (exec cat /dev/zero >"$1") 2>/dev/null &
    WRITERS+=($!)
}
slow_writer() {  # slow_writer FIFO: a few bytes of introduction every 10 ms, without end
    (while :; do printf 'x,'; sleep 0.01; done >"$1") 2>/dev/null &
    WRITERS+=($!)
}
stop_writers() {
    local w
    for w in "${WRITERS[@]}"; do kill "$w" 2>/dev/null; wait "$w" 2>/dev/null; done
    WRITERS=()
}

# Each setup turns NAME in DIR into a file that cannot be a save or data file.
make_sparse() { truncate -s 1T "$1/$2"; }
make_zero_link() { ln -s /dev/zero "$1/$2"; }
make_endless_fifo() { mkfifo "$1/$2" && endless_writer "$1/$2"; }
make_lone_fifo() { mkfifo "$1/$2"; }

# FILE of a fresh play directory is made by each SETUP and KEYS are played:
# failure 64 comes at once, the run ends with status 0, and the hall has been
# described at least HALLS times (play went on after the refusal).
refused_at_once() {  # refused_at_once KIND FILE KEYS HALLS SETUP|WHAT...
    local kind=$1 file=$2 keys=$3 halls=$4 entry setup what dir start
    shift 4
    for entry in "$@"; do
        setup=${entry%%|*}
        what="$kind ${entry#*|}"
        dir=$(fresh "$file-$setup")
        rm -f "$dir/$file"
        if ! "$setup" "$dir" "$file" 2>/dev/null; then
            skip "$what: it cannot be made here"
            continue
        fi
        start=$(now)
        play "$dir" "$keys"
        check "$what: refused with failure 64" shows "$dir" "<*** ERROR 64 has occured in line"
        check "$what: refused at once, status 0" eval 'within "$start" "$PROMPTLY" && status_is_zero "$dir"'
        check "$what: play goes on afterwards" test "$(grep -c "A long hall." "$dir/out")" -ge "$halls"
        stop_writers
    done
}

test_endless_restore() {
    refused_at_once "restore from" IN.SAV 'FAULTS\n LOAD\nIN\n\nL\n' 2 \
        'make_sparse|a 1 TB sparse file' 'make_zero_link|a link to /dev/zero' \
        'make_endless_fifo|a FIFO with an endless writer' 'make_lone_fifo|a FIFO without a writer'
}

test_endless_load() {
    refused_at_once "load of" FAULTS.DAT 'FAULTS\n' 0 \
        'make_sparse|a 1 TB sparse data file' 'make_zero_link|a data file linked to /dev/zero' \
        'make_endless_fifo|a data file that is a FIFO with an endless writer'
}

# Saves onto names that are no regular file: each is refused with failure 64
# and stays what it was; nothing is created beside it.
test_saves_onto_special_files() {
    local dir entry typed file kind what
    dir=$(fresh special-saves)
    mkfifo "$dir/FIFO.SAV"
    ln -s NOWHERE.SAV "$dir/DANGLING.SAV"
    local cases=('FIFO|FIFO.SAV|-p|a FIFO' 'DANGLING|DANGLING.SAV|-L|a dangling symbolic link')
    if [ "$(id -u)" = 0 ] && mknod "$dir/NULLDEV.SAV" c 1 3 2>/dev/null; then
        # Typed as an absolute name too: a name outside the play directory is
        # no way around the rule.
        cases+=('NULLDEV|NULLDEV.SAV|-c|a device node'
                "$dir/./NULLDEV.SAV|NULLDEV.SAV|-c|a device node named absolutely")
    else
        skip "save onto a device node: mknod needs root"
    fi
    for entry in "${cases[@]}"; do
        IFS='|' read -r typed file kind what <<<"$entry"
        play "$dir" "FAULTS\\n SAVE\\n$typed\\n"
        check "save onto $what: refused with failure 64" shows "$dir" "<*** ERROR 64 has occured in line"
        check "save onto $what: status 0" status_is_zero "$dir"
        check "save onto $what: it stays what it was" test "$kind" "$dir/$file"
    done
    check "saves onto special files: nothing else is created" \
        eval 'only_files "$dir" FIFO.SAV DANGLING.SAV out status $([ -e "$dir/NULLDEV.SAV" ] && echo NULLDEV.SAV)'
    check "save onto a dangling symbolic link: its target is not created" test ! -e "$dir/NOWHERE.SAV"

    dir=$(fresh live-link)
    echo old >"$dir/REAL.SAV"
    ln -s REAL.SAV "$dir/LIVE.SAV"
    play "$dir" 'FAULTS\n SAVE\nLIVE\n'
    check "save through a live symbolic link: the file it names holds the save" complete_save "$dir/REAL.SAV"
    check "save through a live symbolic link: the link stays, nothing else is left" \
        eval '[ -L "$dir/LIVE.SAV" ] && only_files "$dir" LIVE.SAV REAL.SAV out status'
}

# A save whose end-mark line names a room: restoring it would make every
# description of that room fail, so it is refused and play goes on.
test_moved_end_mark() {
    local dir
    dir=$(fresh end-mark)
    play "$dir" "$SAVE_KEYS"
    sed '$ s/^255\r$/1\r/' "$dir/GAME.SAV" >"$dir/MOVED.SAV"
    if cmp -s "$dir/GAME.SAV" "$dir/MOVED.SAV"; then
        fail "moved end mark: the fixture save ends in the end mark's 255"
        return
    fi
    play "$dir" 'FAULTS\n LOAD\nMOVED\n\nL\n'
    check "moved end mark: the restore is refused with failure 5" shows "$dir" "<*** ERROR 5 has occured in line"
    check "moved end mark: the room is described afterwards, with no failure 63" \
        eval '! shows "$dir" "ERROR 63" && [ "$(grep -c "A long hall." "$dir/out")" -ge 2 ] && status_is_zero "$dir"'
}

# Saves killed by SIGKILL leave temporary files; the next save to the name
# removes them, whether a killed save of this run left one or not.
test_killed_saves() {
    local dir keys="FAULTS\\n " i pid left
    dir=$(fresh killed-saves)
    for i in $(seq 1 "$SAVES_IN_STREAM"); do keys+="SCORE\\nSAVE\\nGAME\\n"; done
    printf '%b' "$keys" >"$dir/keys"
    for i in $(seq 1 12); do
        (cd "$dir" && exec "$QUORVAN" <keys >out 2>&1) &
        pid=$!
        sleep "$(printf '0.%02d' $((RANDOM % 30 + 5)))"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    left=$(find "$dir" -name '.GAME.SAV.tmp-*' | wc -l)
    echo "    note: temporary files left by the killed saves: $left"
    : >"$dir/.GAME.SAV.tmp-Ab12Cd"
    play "$dir" "$SAVE_KEYS"
    check "killed saves: the next save leaves its file whole and no temporary file" \
        eval 'complete_save "$dir/GAME.SAV" && only_files "$dir" GAME.SAV keys out status'
}

# --- Terminating signals while busy ----------------------------------------------------

# Each setup makes DIR's adventure keep the program busy once its name is typed.
load_from_slow_fifo() { rm -f "$1/FAULTS.DAT" && mkfifo "$1/FAULTS.DAT" && slow_writer "$1/FAULTS.DAT"; }
open_of_lone_data_fifo() { rm -f "$1/FAULTS.DAT" && mkfifo "$1/FAULTS.DAT"; }
open_of_lone_text_fifo() { rm -f "$1/FAULTS.REF" && mkfifo "$1/FAULTS.REF"; }

# PID has opened a FIFO of DIR or waits in the open of one: the busy state a
# signal is to meet, looked for rather than hoped for after a fixed sleep.
busy_with_fifo() {  # busy_with_fifo PID DIR
    local pid=$1 dir=$2 tries=$((TIMEOUT * 20))
    while [ $tries -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
        [ "$(cat "/proc/$pid/wchan" 2>/dev/null)" = wait_for_partner ] && return 0
        ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "$dir/FAULTS." && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

# The signal ends the run within a second, with status 0 and no failure shown.
signal_while_busy() {  # signal_while_busy SIGNAL SETUP
    local signal=$1 setup=$2 dir pid tries=20 alive=0
    dir=$(fresh "busy-$setup-$signal")
    "$setup" "$dir" || return 1
    printf 'FAULTS\n' >"$dir/keys"
    (cd "$dir" && exec "$QUORVAN" <keys >out 2>&1) &
    pid=$!
    busy_with_fifo "$pid" "$dir" && alive=1
    kill -s "$signal" "$pid" 2>/dev/null
    while [ $tries -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.05
        tries=$((tries - 1))
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    local status=$?
    stop_writers
    [ $alive = 1 ] || echo "    the run was not busy with its FIFO when the signal came"
    [ $tries -gt 0 ] || echo "    the run went on after the signal"
    [ $alive = 1 ] && [ $tries -gt 0 ] && [ $status -eq 0 ] && ! shows "$dir" "ERROR" &&
        ! shows "$dir" "Depress space bar"
}

test_signals_while_busy() {
    local signal entry
    for signal in TERM HUP INT; do
        for entry in 'load_from_slow_fifo|in a load that never ends' \
                     'open_of_lone_data_fifo|in the blocking open of the data file' \
                     'open_of_lone_text_fifo|in the blocking open of the text file'; do
            check "SIG$signal ${entry#*|}: the run ends at once, status 0, no failure" \
                signal_while_busy "$signal" "${entry%%|*}"
        done
    done
}

# --- Real terminal (tmux) ------------------------------------------------------------

source "$(dirname "$0")/../lib/tmux-server.sh"
dump_pane() { pane "$1" >"$WORK/pane-$1.txt" 2>&1; echo "$WORK/pane-$1.txt"; }

# A shell in a pane of 80 x 25 in a fresh play directory that starts quorvan,
# notes its process id, and after it ends prints its exit status.
start_game() {  # start_game SESSION
    local session=$1 dir
    dir=$(fresh "tty-$session")
    tmx new-session -d -s "$session" -x 80 -y 25 -c "$dir" \
        "env PS1='$ ' TERM=$TERMINAL_TYPE bash --norc --noprofile" || return 1
    wait_for "$session" '$' || return 1
    rm -f "$WORK/exit-$session"
    # The status goes to a file too: keys typed ahead that the game never read
    # reach the shell after it and may scroll the pane's EXIT line away.
    tmx send-keys -t "$session" "clear; sh -c 'echo \$\$ >pid; exec \"$QUORVAN\"'; echo EXIT=\$? | tee \"$WORK/exit-$session\"" Enter
    wait_for "$session" "Adventure name"
}

pid_of() { cat "$WORK/tty-$1/pid"; }

# The program has ended with status 0 and left the terminal as it found it:
# the normal screen, the cursor shown, line mode and echo on.
restored() {  # restored SESSION
    local session=$1
    local tries=$((TIMEOUT * 20))
    until grep -qx "EXIT=0" "$WORK/exit-$session" 2>/dev/null; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || return 1
        sleep 0.05
    done
    [ "$(tmx display -p -t "$session" '#{alternate_on}#{cursor_flag}')" = "01" ] || return 1
    tmx send-keys -t "$session" "stty -a | tr ' ;' '\n\n' | grep -xE 'icanon|echo' | tr '\n' ' '; echo MODES" Enter
    wait_for "$session" "icanon echo MODES"
}

# Starts a game, brings it to a wait, sends a signal, checks the terminal.
signal_at() {  # signal_at SESSION SIGNAL WHAT KEYS... -- EXPECTED
    local session=$1 signal=$2 what=$3
    shift 3
    if ! start_game "$session"; then
        fail "$signal $what: the game starts in tmux" "$(dump_pane "$session")"
        return
    fi
    local expected=""
    while [ $# -gt 0 ]; do
        if [ "$1" = "--" ]; then expected=$2; break; fi
        tmx send-keys -t "$session" "$1"
        shift
        sleep 0.1
    done
    if ! wait_for "$session" "$expected"; then
        fail "$signal $what: the game reaches the wait ('$expected')" "$(dump_pane "$session")"
        tmx kill-session -t "$session"
        return
    fi
    kill -s "$signal" "$(pid_of "$session")"
    if restored "$session"; then
        pass "$signal $what: status 0 and the terminal restored"
    else
        fail "$signal $what: status 0 and the terminal restored" "$(dump_pane "$session")"
    fi
    check "$signal $what: no file left behind" only_files "$WORK/tty-$session" pid
    tmx kill-session -t "$session"
}

test_signals_in_terminal() {
    signal_at typing-term TERM "while a line is typed" FAULTS Enter Space "TAKE LA" -- ">TAKE LA"
    signal_at typing-hup HUP "while a line is typed" FAULTS Enter Space "TAKE LA" -- ">TAKE LA"
    signal_at space-term TERM "at the space-bar prompt" FAULTS Enter -- "[Depress space bar to begin play.]"
    signal_at space-hup HUP "at the space-bar prompt" FAULTS Enter -- "[Depress space bar to begin play.]"
    signal_at trap-term TERM "at the error trap's prompt" FAULTS Enter Space BOOM Enter -- "Press ENTER to attempt recovery"
    signal_at trap-hup HUP "at the error trap's prompt" FAULTS Enter Space BOOM Enter -- "Press ENTER to attempt recovery"
    signal_at savename-term TERM "at the save prompt" FAULTS Enter Space SAVE Enter GA -- "Save fileGA"
    signal_at fatal-term TERM "at the fatal report's last key" FAULTS Enter Space BOOM Enter Escape -- "Hit any key to return to system"
}

# A signal while the load is busy or an open blocks restores the terminal as
# one at a key wait does.
signal_in_terminal_while_busy() {  # signal_in_terminal_while_busy SESSION SIGNAL SETUP WHAT
    local session=$1 signal=$2 setup=$3 what=$4
    if ! start_game "$session"; then
        fail "$signal $what in a terminal: the game starts" "$(dump_pane "$session")"
        return
    fi
    "$setup" "$WORK/tty-$session"
    tmx send-keys -t "$session" FAULTS Enter
    if ! busy_with_fifo "$(pid_of "$session")" "$WORK/tty-$session"; then
        fail "$signal $what in a terminal: the run is busy with its FIFO" "$(dump_pane "$session")"
    fi
    kill -s "$signal" "$(pid_of "$session")"
    if restored "$session"; then
        pass "$signal $what in a terminal: status 0 and the terminal restored"
    else
        fail "$signal $what in a terminal: status 0 and the terminal restored" "$(dump_pane "$session")"
    fi
    stop_writers
    check "$signal $what in a terminal: no failure is reported" eval '! pane "$session" | grep -qF "ERROR"'
    tmx kill-session -t "$session"
}

test_signals_in_terminal_while_busy() {
    signal_in_terminal_while_busy busy-load TERM load_from_slow_fifo "in a load that never ends"
    signal_in_terminal_while_busy busy-open HUP open_of_lone_text_fifo "in the blocking open of the text file"
}

# Many saves typed ahead in the terminal, and a signal while they are written.
test_signal_during_terminal_saves() {
    local session=tty-saves dir burst="" i
    if ! start_game "$session"; then
        fail "signal during saves in a terminal: the game starts" "$(dump_pane "$session")"
        return
    fi
    dir=$WORK/tty-$session
    tmx send-keys -t "$session" FAULTS Enter Space
    wait_for "$session" "A long hall." || { fail "signal during saves in a terminal: play begins" "$(dump_pane "$session")"; return; }
    local saves=600
    for i in $(seq 1 $saves); do burst+="SCORE"$'\r'"SAVE"$'\r'"GAME"$'\r'; done
    tmx send-keys -t "$session" -l "$burst"
    sleep 0.3
    kill -s TERM "$(pid_of "$session")"
    if restored "$session"; then
        pass "SIGTERM during saves in a terminal: status 0 and the terminal restored"
    else
        fail "SIGTERM during saves in a terminal: status 0 and the terminal restored" "$(dump_pane "$session")"
    fi
    # Each SCORE adds 7: the score in the last save tells how far the saves got.
    local score
    score=$(head -1 "$dir/GAME.SAV" 2>/dev/null | cut -d, -f6)
    if [ -n "$score" ] && [ "$score" -ge $((7 * saves)) ]; then
        echo "    note: every save was done before the signal came"
    fi
    check "SIGTERM during saves in a terminal: the save file is whole, nothing else is left" \
        eval '{ [ ! -e "$dir/GAME.SAV" ] || complete_save "$dir/GAME.SAV"; } && { only_files "$dir" pid GAME.SAV || only_files "$dir" pid; }'
    tmx kill-session -t "$session"
}

# The pane of SESSION comes to show just what COMMAND prints within TIMEOUT
# seconds; a case that fails shows the pane and how it differs.
check_same_screen() {  # check_same_screen DESCRIPTION SESSION COMMAND...
    local what=$1 session=$2 tries=$((TIMEOUT * 20)) shown wanted
    shift 2
    while [ $tries -gt 0 ]; do
        shown=$(pane "$session")
        wanted=$("$@")
        [ "$shown" = "$wanted" ] && break
        sleep 0.05
        tries=$((tries - 1))
    done
    if [ "$shown" = "$wanted" ]; then
        pass "$what"
    else
        fail "$what" "$(dump_pane "$session")"
        diff <(echo "$wanted") <(echo "$shown") | head -20 | sed 's/^/    /'
    fi
}

# The window shrinks to 10 x 5 and grows back while a command is being typed:
# the whole screen comes back as it was, and play goes on.
test_resize() {
    local session=resize before
    if ! start_game "$session"; then
        fail "resize: the game starts" "$(dump_pane "$session")"
        return
    fi
    tmx send-keys -t "$session" FAULTS Enter Space
    wait_for "$session" "Location:Hall" || { fail "resize: play begins" "$(dump_pane "$session")"; return; }
    tmx send-keys -t "$session" "LOOK AT LA"
    wait_for "$session" ">LOOK AT LA" || { fail "resize: the command is typed" "$(dump_pane "$session")"; return; }
    sleep 0.2
    before=$(pane "$session")
    tmx resize-window -t "$session" -x 10 -y 5
    sleep 0.5
    if kill -0 "$(pid_of "$session")" 2>/dev/null; then
        pass "resize: the game survives a 10 x 5 terminal"
    else
        fail "resize: the game survives a 10 x 5 terminal" "$(dump_pane "$session")"
    fi
    tmx resize-window -t "$session" -x 80 -y 25
    check_same_screen "resize: back at 80 x 25 the full screen is recovered" "$session" printf %s "$before"
    tmx send-keys -t "$session" "MP" Enter
    if wait_for "$session" "I don't know how to LOOK."; then
        pass "resize: the line typed before the resize is still the one entered"
    else
        fail "resize: the line typed before the resize is still the one entered" "$(dump_pane "$session")"
    fi
    tmx send-keys -t "$session" QUIT Enter
    if restored "$session"; then pass "resize: the game ends normally afterwards"; else fail "resize: the game ends normally afterwards" "$(dump_pane "$session")"; fi
    tmx kill-session -t "$session"
}

# Play goes on while the window is 10 x 5: the same keys in a window that is
# never resized give the same screen once the first has grown back.
test_play_while_small() {
    local small=small-play steady=steady-play
    if ! start_game $small || ! start_game $steady; then
        fail "play while small: the games start" "$(dump_pane $small)"
        return
    fi
    local s
    for s in $small $steady; do tmx send-keys -t $s FAULTS Enter Space; done
    wait_for $small "Location:Hall" && wait_for $steady "Location:Hall" || {
        fail "play while small: play begins" "$(dump_pane $small)"
        return
    }
    tmx resize-window -t $small -x 10 -y 5
    sleep 0.3
    for s in $small $steady; do
        tmx send-keys -t $s L Enter
        sleep 0.2
        tmx send-keys -t $s I Enter
        sleep 0.2
        tmx send-keys -t $s BOOM Enter
        sleep 0.2
    done
    sleep 0.3
    tmx resize-window -t $small -x 80 -y 25
    wait_for $steady "Press ENTER to attempt recovery" || {
        fail "play while small: the steady game reaches the error report" "$(dump_pane $steady)"
        return
    }
    check_same_screen "play while small: grown back, the screen is the one of a game never resized" \
        $small pane $steady
    for s in $small $steady; do tmx kill-session -t $s; done
}

# --- Run ------------------------------------------------------------------------------

test_file_size_limit
test_full_tmpfs
test_missing_directory
test_read_only_directory
test_input_ends
test_signals_while_stream_waits
test_signals_during_saves
test_endless_restore
test_endless_load
test_saves_onto_special_files
test_moved_end_mark
test_killed_saves
test_signals_while_busy
if command -v tmux >/dev/null; then
    test_signals_in_terminal
    test_signal_during_terminal_saves
    test_signals_in_terminal_while_busy
    test_resize
    test_play_while_small
else
    skip "terminal cases: tmux is not installed"
fi

summary
