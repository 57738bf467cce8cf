#!/usr/bin/env bash
# Fault tests of qdb on the real binary: a text file that cannot be replaced
# (immutable, or a folder of that name), a file-size limit, full file systems
# and standard output on /dev/full, builds of one name at once, builds killed
# or signalled at every step of the replacement (the next command, or the
# interpreter's load, makes the pair whole), and inputs that never end. Each
# leaves the pair whole, old or new, and nothing of its own behind.
#
# usage: run-qdb-fault-tests.sh QDB_BINARY [QUORVAN_BINARY]
set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 QDB_BINARY [QUORVAN_BINARY]" >&2
    exit 2
fi
QDB=$(realpath "$1")
QUORVAN=${2:+$(realpath "$2")}
WORK=$(mktemp -d)
MOUNT=""
cleanup() {
    [ -n "$MOUNT" ] && umount "$MOUNT" >/dev/null 2>&1
    chattr -R -i "$WORK" >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "$0")/../lib/test-report.sh"

# A folder holding TOWER.DAT and TOWER.REF built from a one-room source,
# and tower2.qdb, a second version of it.
fresh() {
    local dir=$WORK/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    printf 'room hall "Hall"\n  text "A hall."\n' > "$dir/tower.qdb"
    printf 'room hall "Hall"\n  north yard\n  text "A hall."\nroom yard "Yard"\n  south hall\n  text "A yard."\n' > "$dir/tower2.qdb"
    echo "$dir"
    # Runs in a command substitution, where a failure cannot be counted: the
    # caller counts it from the status.
    (cd "$dir" && "$QDB" build tower.qdb) >&2 || return 1
    cp "$dir/TOWER.DAT" "$WORK/first.DAT"
}

# same DIR: the pair in DIR is still the first build's and nothing else is there.
unchanged() {
    local dir=$1
    "$QDB" check "$dir/TOWER" > "$dir/check.out" 2>&1 &&
        grep -q "1 room," "$dir/check.out" &&
        [ "$(cd "$dir" && ls | grep -Ev '^(check.out|out)$' | tr '\n' ' ')" = "TOWER.DAT TOWER.REF tower.qdb tower2.qdb " ]
}

# --- A text file that cannot be replaced ------------------------------------

dir=$(fresh immutable) || fail "immutable: the first build"
if chattr +i "$dir/TOWER.REF" 2>/dev/null; then
    (cd "$dir" && "$QDB" build tower2.qdb -o TOWER) > "$dir/out" 2>&1
    status=$?
    chattr -i "$dir/TOWER.REF"
    if [ "$status" -eq 2 ] && grep -q "TOWER.REF: cannot replace: Operation not permitted; the old files are kept" "$dir/out" &&
       unchanged "$dir"; then
        pass "build with an immutable text file: status 2, the old pair kept whole"
    else
        fail "build with an immutable text file (status $status)" "$dir/out"
    fi
else
    skip "build with an immutable text file: chattr +i is not possible here"
fi

dir=$(fresh folder) || fail "folder: the first build"
rm "$dir/TOWER.REF" && mkdir "$dir/TOWER.REF"
(cd "$dir" && "$QDB" build tower2.qdb -o TOWER) > "$dir/out" 2>&1
status=$?
if [ "$status" -eq 2 ] && grep -q "TOWER.REF: cannot replace: not a regular file" "$dir/out" &&
   [ "$(cd "$dir" && ls)" = "$(printf 'TOWER.DAT\nTOWER.REF\nout\ntower.qdb\ntower2.qdb')" ] &&
   cmp -s "$dir/TOWER.DAT" "$WORK/first.DAT"; then
    pass "build with a folder named as the text file: status 2, the data file untouched"
else
    fail "build with a folder named as the text file (status $status)" "$dir/out"
fi

# --- A file-size limit --------------------------------------------------------

dir=$(fresh limit) || fail "limit: the first build"
# Blocks of 512 bytes: room for the small files, not for a long introduction.
{ printf 'intro\n'; for i in $(seq 1 2000); do printf '  "A long introduction line, number %d of many."\n' "$i"; done
  cat "$dir/tower2.qdb"; } > "$dir/big.qdb"
(cd "$dir" && ulimit -f 40 && "$QDB" build big.qdb -o TOWER) > "$dir/out" 2>&1
status=$?
if [ "$status" -eq 2 ] && grep -q "TOWER.DAT: cannot write: File too large; nothing was replaced" "$dir/out" &&
   rm "$dir/big.qdb" "$dir/out" && unchanged "$dir"; then
    pass "build under ulimit -f: a message and status 2, no signal, nothing left behind"
else
    fail "build under ulimit -f (status $status)" "$dir/out"
fi

# --- A full file system under qdb dump -o ----------------------------------------

dir=$(fresh full) || fail "full: the first build"
if [ "$(id -u)" -eq 0 ] && mkdir "$dir/small" && mount -t tmpfs -o size=64k tmpfs "$dir/small" 2>/dev/null; then
    MOUNT=$dir/small
    { printf 'intro\n'; for i in $(seq 1 3000); do printf '  "Line %d of an introduction far too long for the disk."\n' "$i"; done
      cat "$dir/tower.qdb"; } > "$dir/long.qdb"
    (cd "$dir" && "$QDB" build long.qdb -o LONG) > "$dir/out" 2>&1 || fail "full: the long build" "$dir/out"
    printf 'the earlier dump\n' > "$MOUNT/dump.qdb"
    "$QDB" dump "$dir/LONG" -o "$MOUNT/dump.qdb" > "$dir/out" 2>&1
    status=$?
    if [ "$status" -eq 2 ] && grep -q "dump.qdb: cannot write: No space left on device; nothing was replaced" "$dir/out" &&
       [ "$(cat "$MOUNT/dump.qdb")" = "the earlier dump" ] && [ "$(ls "$MOUNT")" = "dump.qdb" ]; then
        pass "dump -o onto a full file system: status 2, the earlier file kept, no partial source"
    else
        fail "dump -o onto a full file system (status $status)" "$dir/out"
    fi
    # Standard output on the full disk: the dump is cut short, and says so.
    rm -f "$MOUNT/dump.qdb"
    "$QDB" dump "$dir/LONG" > "$MOUNT/dump.qdb" 2> "$dir/out"
    status=$?
    if [ "$status" -eq 2 ] && grep -q "qdb: standard output: cannot write: No space left on device" "$dir/out"; then
        pass "dump > a file on a full file system: status 2 and the reason"
    else
        fail "dump > a file on a full file system (status $status)" "$dir/out"
    fi
    # A trace file is written all or nothing too.
    rm -f "$MOUNT/dump.qdb"
    printf 'the earlier trace\n' > "$MOUNT/trace.txt"
    { printf 'TOWER\n \n'; for _ in $(seq 1 4000); do printf 'n\ns\n'; done; } > "$dir/keys"
    (cd "$dir" && "$QDB" build tower2.qdb -o TOWER) || fail "full: the trace's build"
    "$QDB" trace "$dir/TOWER" -o "$MOUNT/trace.txt" < "$dir/keys" > /dev/null 2> "$dir/out"
    status=$?
    if [ "$status" -eq 2 ] && grep -q "trace.txt: cannot write: No space left on device; nothing was replaced" "$dir/out" &&
       [ "$(cat "$MOUNT/trace.txt")" = "the earlier trace" ] && [ "$(ls -A "$MOUNT")" = "trace.txt" ]; then
        pass "trace -o onto a full file system: status 2, the earlier trace kept, no fragment"
    else
        fail "trace -o onto a full file system (status $status)" "$dir/out"
    fi
    umount "$MOUNT" && MOUNT=""
else
    skip "dump -o onto a full file system: needs root and a tmpfs mount"
fi

# --- What a killed build leaves -------------------------------------------------------

dir=$(fresh killed) || fail "killed: the first build"
# Its temporary files (which no live writer holds), a link to an old file,
# its lock and its mark for another name.
printf 'half a data file' > "$dir/.TOWER.DAT.tmp-Killed"
printf 'half a text file' > "$dir/.TOWER.REF.tmp-Killed"
printf 'old' > "$dir/.TOWER.DAT.qdb-old"
: > "$dir/.TOWER.qdb-lock"
(cd "$dir" && "$QDB" build tower2.qdb -o TOWER) > "$WORK/out" 2>&1
status=$?
if [ "$status" -eq 0 ] && [ "$(cd "$dir" && ls -A | tr '\n' ' ')" = "TOWER.DAT TOWER.REF tower.qdb tower2.qdb " ] &&
   "$QDB" check "$dir/TOWER" | grep -q "2 rooms,"; then
    pass "a build after a killed one removes the temporary files left behind"
else
    fail "a build after a killed one (status $status)" "$WORK/out"
fi

# --- Builds of one name at once --------------------------------------------------------

dir=$(fresh race) || fail "race: the first build"
(cd "$dir" && "$QDB" build tower.qdb -o ONE && "$QDB" build tower2.qdb -o TWO) || fail "race: the reference builds"
# same_pair: P.DAT and P.REF are ONE's or TWO's, both of them.
same_pair() {
    { cmp -s "$dir/P.DAT" "$dir/ONE.DAT" && cmp -s "$dir/P.REF" "$dir/ONE.REF"; } ||
        { cmp -s "$dir/P.DAT" "$dir/TWO.DAT" && cmp -s "$dir/P.REF" "$dir/TWO.REF"; }
}
rounds=40 mixed=0 refused=0 left=0
for round in $(seq 1 $rounds); do
    pids=()
    for i in 1 2 3 4; do
        source=tower.qdb
        [ $((i % 2)) -eq 0 ] && source=tower2.qdb
        (cd "$dir" && exec "$QDB" build "$source" -o P) > "$WORK/race$i" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || refused=$((refused + 1)); done
    same_pair || mixed=$((mixed + 1))
    [ "$(cd "$dir" && ls -A | tr '\n' ' ')" = "ONE.DAT ONE.REF P.DAT P.REF TOWER.DAT TOWER.REF TWO.DAT TWO.REF tower.qdb tower2.qdb " ] ||
        left=$((left + 1))
done
if [ "$mixed" -eq 0 ] && [ "$refused" -eq 0 ] && [ "$left" -eq 0 ]; then
    pass "four builds of one name at once, $rounds rounds: each pair whole, every build done, nothing left"
else
    fail "four builds of one name at once: $mixed of $rounds rounds mixed, $refused builds failed, $left rounds left files"
fi

# A build that finds the pair's lock held waits for it, and says so; a
# signal while it waits ends it with nothing replaced.
dir=$(fresh waiting) || fail "waiting: the first build"
hold_lock() {  # hold_lock SECONDS: the lock held by another process, once it holds it
    rm -f "$dir/held"
    flock "$dir/.TOWER.qdb-lock" -c "touch '$dir/held'; sleep $1" &
    holder=$!
    for _ in $(seq 1 100); do [ -e "$dir/held" ] && break; sleep 0.05; done
    rm -f "$dir/held"
}
hold_lock 1
(cd "$dir" && "$QDB" build tower2.qdb -o TOWER) > "$WORK/out" 2>&1
status=$?
wait "$holder"
if [ "$status" -eq 0 ] && grep -q "TOWER: waiting for another qdb that replaces TOWER.DAT and TOWER.REF" "$WORK/out" &&
   "$QDB" check "$dir/TOWER" | grep -q "2 rooms," &&
   [ "$(cd "$dir" && ls -A | tr '\n' ' ')" = "TOWER.DAT TOWER.REF tower.qdb tower2.qdb " ]; then
    pass "a build waits for another that holds the pair's lock, says so, and then replaces the pair"
else
    fail "a build while another holds the lock (status $status)" "$WORK/out"
fi
hold_lock 30
(cd "$dir" && exec "$QDB" build tower.qdb -o TOWER) > "$WORK/out" 2>&1 &
waiter=$!
for _ in $(seq 1 100); do grep -q waiting "$WORK/out" && break; sleep 0.05; done
kill -TERM "$waiter"
wait "$waiter"
status=$?
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
rm -f "$dir/.TOWER.qdb-lock"
if [ "$status" -eq 143 ] && grep -q "TOWER: stopped by a signal; nothing was replaced" "$WORK/out" &&
   "$QDB" check "$dir/TOWER" | grep -q "2 rooms," &&
   [ "$(cd "$dir" && ls -A | tr '\n' ' ')" = "TOWER.DAT TOWER.REF tower.qdb tower2.qdb " ]; then
    pass "SIGTERM while a build waits for the lock: it ends by the signal, nothing replaced"
else
    fail "SIGTERM while a build waits for the lock (status $status)" "$WORK/out"
fi

# --- A build killed or signalled at every step ------------------------------------------

# strace stops the build with a signal on entering one system call: each
# call of the replacement in turn, every time it is made.
STEPS="openat write fsync fchmod flock linkat renameat unlinkat close getdents64 newfstatat read"
dir=$(fresh steps) || fail "steps: the first build"
cp "$dir/TOWER.DAT" "$WORK/old.DAT" && cp "$dir/TOWER.REF" "$WORK/old.REF"
(cd "$dir" && "$QDB" build tower2.qdb -o NEW && mv NEW.DAT "$WORK/new.DAT" && mv NEW.REF "$WORK/new.REF") ||
    fail "steps: the new build"
whole_pair() {  # whole_pair: TOWER.DAT and TOWER.REF are both the old ones or both the new ones
    { cmp -s "$dir/TOWER.DAT" "$WORK/old.DAT" && cmp -s "$dir/TOWER.REF" "$WORK/old.REF"; } ||
        { cmp -s "$dir/TOWER.DAT" "$WORK/new.DAT" && cmp -s "$dir/TOWER.REF" "$WORK/new.REF"; }
}
clean() { [ "$(cd "$dir" && ls -A | tr '\n' ' ')" = "TOWER.DAT TOWER.REF tower.qdb tower2.qdb " ]; }
# at_every_step SIGNAL JUDGE [CALLS]: runs the build once for every call it
# makes (of CALLS, default STEPS), stopped by SIGNAL there; JUDGE STATUS RUN
# (a function) says whether what it left is right. Prints the runs and the
# faults.
at_every_step() {
    local signal=$1 judge=$2 calls=${3:-$STEPS} call n count runs=0 faults=0
    cp "$WORK/old.DAT" "$dir/TOWER.DAT" && cp "$WORK/old.REF" "$dir/TOWER.REF"
    (cd "$dir" && strace -qq -o "$WORK/calls" -e trace="${calls// /,}" "$QDB" build tower2.qdb -o TOWER)
    for call in $calls; do
        count=$(grep -c "^$call(" "$WORK/calls")
        for n in $(seq 1 "$count"); do
            cp "$WORK/old.DAT" "$dir/TOWER.DAT" && cp "$WORK/old.REF" "$dir/TOWER.REF"
            (cd "$dir" && exec strace -qq -o /dev/null -e inject="$call:signal=$signal:when=$n" \
                "$QDB" build tower2.qdb -o TOWER) > "$WORK/step" 2>&1
            runs=$((runs + 1))
            if ! "$judge" $? "$runs"; then
                faults=$((faults + 1))
                echo "    | stopped at $call $n: $(tr '\n' ' ' < "$WORK/step")" >&2
            fi
        done
    done
    echo "$runs $faults"
}

# After SIGKILL: the next command on the name makes the pair whole and says
# so when the build left its mark (every other time the interpreter's load,
# when it is given), and the next build leaves nothing behind.
killed_judge() {
    local marked=0 played=0
    [ -e "$dir/.TOWER.qdb-pair" ] && marked=1
    if [ "$marked" -eq 1 ] && [ -n "$QUORVAN" ] && [ $(($2 % 2)) -eq 1 ]; then
        printf 'TOWER\n \n' | (cd "$dir" && "$QUORVAN" --plain) > "$WORK/play" 2>&1
        grep -q "An interrupted build of TOWER was" "$WORK/play" || return 1
        played=1
        echo "$2" >> "$WORK/played"
    fi
    "$QDB" check "$dir/TOWER" > "$WORK/check.out" 2> "$WORK/check.err" || return 1
    if [ "$marked" -eq 1 ] && [ "$played" -eq 0 ]; then
        grep -q "TOWER: a build was stopped while it replaced" "$WORK/check.err" || return 1
    else
        [ ! -s "$WORK/check.err" ] || return 1
    fi
    whole_pair || return 1
    (cd "$dir" && "$QDB" build tower2.qdb -o TOWER) > /dev/null 2>&1 && clean && whole_pair
}

# After SIGTERM, SIGINT or SIGHUP: the build finished or undid its
# replacement before it ended, and left nothing to repair or remove.
signalled_judge() {
    case $1 in 0|129|130|143) ;; *) return 1 ;; esac
    whole_pair && clean && "$QDB" check "$dir/TOWER" 2>&1 >/dev/null | { ! grep -q .; }
}

if command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null; then
    : > "$WORK/played"
    read -r runs faults < <(at_every_step SIGKILL killed_judge)
    played=$(wc -l < "$WORK/played")
    if [ "$faults" -eq 0 ] && [ "$runs" -gt 50 ] && { [ -z "$QUORVAN" ] || [ "$played" -gt 0 ]; }; then
        pass "SIGKILL at each of $runs calls of a build: the next command ($played times the interpreter's load) makes the pair whole and says so"
    else
        fail "SIGKILL during a build: $faults of $runs runs left a fault"
    fi
    # SIGINT and SIGHUP take SIGTERM's way: at the calls that place files.
    for signal in SIGTERM SIGINT SIGHUP; do
        calls=$STEPS
        [ "$signal" != SIGTERM ] && calls="fsync linkat renameat unlinkat"
        read -r runs faults < <(at_every_step $signal signalled_judge "$calls")
        if [ "$faults" -eq 0 ] && [ "$runs" -gt 10 ]; then
            pass "$signal at each of $runs calls of a build: finished or undone before it ends, nothing left"
        else
            fail "$signal during a build: $faults of $runs runs left a fault"
        fi
    done
else
    skip "builds stopped at every step: strace cannot trace here"
fi

# --- Standard output that cannot be written --------------------------------------------

dir=$(fresh stdout) || fail "stdout: the first build"
printf 'TOWER\n \nn\n' > "$dir/keys"
for command in "check TOWER" "dump TOWER" "trace TOWER" "--help"; do
    # shellcheck disable=SC2086
    (cd "$dir" && "$QDB" $command < keys > /dev/full) 2> "$WORK/out"
    status=$?
    if [ "$status" -eq 2 ] && grep -q "qdb: standard output: cannot write: No space left on device" "$WORK/out"; then
        pass "qdb $command > /dev/full: status 2 and the reason"
    else
        fail "qdb $command > /dev/full (status $status)" "$WORK/out"
    fi
done

# --- Inputs that never end ----------------------------------------------------------

dir=$(fresh endless) || fail "endless: the first build"
ln -s /dev/zero "$dir/ZERO.DAT"
cp "$dir/TOWER.REF" "$dir/ZERO.REF"
mkfifo "$dir/FIFO.DAT"
cp "$dir/TOWER.REF" "$dir/FIFO.REF"
# refused_at_once DESCRIPTION MESSAGE QDB_ARGS...: status 2 with MESSAGE, in time.
refused_at_once() {
    local what=$1 message=$2 status
    shift 2
    timeout 10 "$QDB" "$@" > "$dir/out" 2>&1
    status=$?
    if [ "$status" -eq 2 ] && grep -q "$message" "$dir/out"; then
        pass "$what: refused at once"
    else
        fail "$what (status $status)" "$dir/out"
    fi
}
for name in ZERO FIFO; do
    refused_at_once "check of a data file that is $name" "$name.DAT: cannot open: not a regular file" check "$dir/$name"
done
ln -s /dev/zero "$dir/zero.qdb"
refused_at_once "build of a source that is an endless device" "zero.qdb: cannot open: not a regular file" build "$dir/zero.qdb"

summary
