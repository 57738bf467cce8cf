#!/usr/bin/env bash
# Conformance tests with databases made without the project's own code:
# make_databases.py lays out each adventure from the file format alone.
# Each is played through the plain stream with the keys in sessions/NAME.keys
# and its transcript compared with sessions/NAME.transcript; qdb check must
# pass the clean ones and report the damaged ones; every database that loads
# is dumped, built again and played again with the same transcript.
#
# The credit lines of the title screen are left out of the comparison, and
# the location number of an error report is written N.
#
# usage: run-conformance.sh QUORVAN QDB
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 QUORVAN QDB" >&2
    exit 2
fi
QUORVAN=$(realpath "$1")
QDB=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)
SESSIONS=$HERE/sessions

export LANG=C.UTF-8 LC_ALL=C.UTF-8
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

. "$HERE/../lib/test-report.sh"
# A diff or a log of the first thing that went wrong: read from its top.
show_detail() { if [ -f "$1" ]; then sed 's/^/    |/' "$1" | head -40; fi; }

# The title line, then everything from the adventure name prompt on.
normalise() {
    awk 'NR == 1 || seen || /^Adventure name / { if (/^Adventure name /) seen = 1; print }' |
        sed -E 's/has occured in line -?[0-9]+ \*\*\*>/has occured in line N ***>/'
}

# play DIR NAME LABEL: plays NAME in DIR and compares the transcript.
play() {
    local dir=$1 name=$2 label=$3 status
    (cd "$dir" && timeout 20 "$QUORVAN" < "$SESSIONS/$name.keys" > "$WORK/$name.raw" 2> "$WORK/$name.err")
    status=$?
    normalise < "$WORK/$name.raw" > "$WORK/$name.out"
    if [ "$status" -ne 0 ]; then
        fail "$label: exit status $status" "$WORK/$name.err"
    elif diff -u "$SESSIONS/$name.transcript" "$WORK/$name.out" > "$WORK/$name.diff"; then
        pass "$label"
    else
        fail "$label: transcript differs" "$WORK/$name.diff"
    fi
}

# qdb_check NAME STATUS PATTERN...: qdb check exits with STATUS and prints a line
# matching each extended regular expression PATTERN.
qdb_check() {
    local name=$1 want=$2 status pattern
    shift 2
    (cd "$WORK/db" && "$QDB" check "$name" > "$WORK/$name.check" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ]; then
        fail "qdb check $name: exit status $status, not $want" "$WORK/$name.check"
        return
    fi
    # A clean database gets its summary line alone (beside warnings, which
    # name what an adventure written for the tests leaves unused).
    if [ "$want" -eq 0 ] && ! grep -Eq "^$name: .*: no faults$" "$WORK/$name.check" ||
       [ "$want" -eq 0 ] && [ "$(grep -vc "^$name: warning: " "$WORK/$name.check")" -ne 1 ]; then
        fail "qdb check $name: a clean database gets faults" "$WORK/$name.check"
        return
    fi
    for pattern in "$@"; do
        if ! grep -Eq -- "^$name: .*$pattern" "$WORK/$name.check"; then
            fail "qdb check $name: no line matching '$pattern'" "$WORK/$name.check"
            return
        fi
    done
    pass "qdb check $name"
}

# round_trip NAME: qdb dump, qdb build of the dump, and the rebuilt files
# played with the same keys.
round_trip() {
    local name=$1 dir=$WORK/rebuilt/$1
    mkdir -p "$dir"
    if ! (cd "$WORK/db" && "$QDB" dump "$name" -o "$dir/$name.qdb") > "$WORK/$name.dump" 2>&1; then
        fail "qdb dump $name" "$WORK/$name.dump"
        return
    fi
    if ! (cd "$dir" && "$QDB" build "$name.qdb" -o "$name") > "$WORK/$name.build" 2>&1; then
        fail "qdb build of the dump of $name" "$WORK/$name.build"
        return
    fi
    play "$dir" "$name" "$name rebuilt from its dump plays the same"
}

if ! python3 "$HERE/make_databases.py" "$WORK/db" > "$WORK/make.log" 2>&1; then
    fail "make_databases.py" "$WORK/make.log"
    summary
    exit 1
fi

LOADABLE="ALPHA BETA GAMMA DELTA"
DAMAGED="OBJMIS ROOMMIS AUTOMIS BYTE26 OVERFLOW SHORT CUTRAW STUB"
UNPLAYABLE="LONGRUN"
for name in $LOADABLE $DAMAGED $UNPLAYABLE; do
    play "$WORK/db" "$name" "$name plays as written"
done

qdb_check ALPHA 0
qdb_check BETA 0
qdb_check DELTA 0
qdb_check GAMMA 1 \
    "keeps 3 bytes, so its points cannot be read" \
    "undefined token 59" \
    "auto action 1, byte 4: undefined token 127" \
    "CUT.*ends inside .*before all its argument bytes" \
    "SING.*no zero byte" \
    "message 3 .*-8.*names no record" \
    "ROPE.*beyond nounsPerVerb 3.*runs the program of verb 6" \
    "jump.*lower-case"
qdb_check OBJMIS 1 "object end mark stands at 2 but the header says 1"
qdb_check ROOMMIS 1 "room end mark stands at 3 but the header says 4"
qdb_check AUTOMIS 1 "auto-action end mark stands at 2 but the header says 1"
qdb_check BYTE26 1 "in the rooms: byte 26 at offset [0-9]+"
qdb_check OVERFLOW 1 "32768 .*overflow"
qdb_check SHORT 1 "in the text pointers: the data file ends at offset [0-9]+"
qdb_check CUTRAW 1 "in the noun table: the data file ends at offset 3000"
qdb_check STUB 1 "starting load cannot read its weight"
qdb_check LONGRUN 1 "auto action 1: its run reaches byte 32768, past byte 32767 .*failure 5" ": 1 fault$"

# What check reports, build refuses: the dump of LONGRUN marks itself
# as-found, and without that mark the source does not build.
mkdir -p "$WORK/unplayable"
if (cd "$WORK/db" && "$QDB" dump LONGRUN -o "$WORK/unplayable/LONGRUN.qdb") > "$WORK/LONGRUN.dump" 2>&1 &&
   sed '/^as-found$/d' "$WORK/unplayable/LONGRUN.qdb" > "$WORK/unplayable/strict.qdb" &&
   ! (cd "$WORK/unplayable" && "$QDB" build strict.qdb) > "$WORK/LONGRUN.build" 2>&1 &&
   grep -q "past byte 32767" "$WORK/LONGRUN.build"; then
    pass "qdb build refuses an auto action past the runner's last position"
else
    fail "qdb build refuses an auto action past the runner's last position" "$WORK/LONGRUN.build"
fi

for name in $LOADABLE; do
    round_trip "$name"
done

# A database that does not load has no source to dump.
for name in $DAMAGED; do
    (cd "$WORK/db" && "$QDB" dump "$name") > /dev/null 2> "$WORK/$name.dump"
    status=$?
    if [ "$status" -eq 1 ] && grep -q "^$name: the database does not load: " "$WORK/$name.dump"; then
        pass "qdb dump refuses $name"
    else
        fail "qdb dump refuses $name: exit status $status" "$WORK/$name.dump"
    fi
done

summary
