#!/usr/bin/env bash
# Fault tests of qdb on the real binary: a text file that cannot be replaced
# (immutable, or a folder of that name), a file-size limit, a full file
# system under qdb dump -o, a build killed part-way, and inputs that never
# end. Each leaves the old files whole and nothing of its own behind.
#
# usage: run-qdb-fault-tests.sh QDB_BINARY
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 QDB_BINARY" >&2
    exit 2
fi
QDB=$(realpath "$1")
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
    umount "$MOUNT" && MOUNT=""
else
    skip "dump -o onto a full file system: needs root and a tmpfs mount"
fi

# --- A build killed part-way ---------------------------------------------------------

dir=$(fresh killed) || fail "killed: the first build"
# What a build killed while writing leaves behind: its new files, half
# written, beside the old pair.
printf 'half a data file' > "$dir/TOWER.DAT.qdb-new"
printf 'half a text file' > "$dir/TOWER.REF.qdb-new"
(cd "$dir" && "$QDB" build tower2.qdb -o TOWER) > "$dir/out" 2>&1
status=$?
if [ "$status" -eq 0 ] && [ "$(cd "$dir" && ls | tr '\n' ' ')" = "TOWER.DAT TOWER.REF out tower.qdb tower2.qdb " ] &&
   "$QDB" check "$dir/TOWER" | grep -q "2 rooms,"; then
    pass "a build after a killed one removes the temporary files left behind"
else
    fail "a build after a killed one (status $status)" "$dir/out"
fi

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
