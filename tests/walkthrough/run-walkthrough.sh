#!/usr/bin/env bash
# Plays the demo adventure through the plain stream: the walkthrough from the
# start to game over with quorvan, its transcript compared whole with the one
# kept beside its keys, and once more with --transcript, whose file must hold
# the same; then the walkthrough and the short scripts in spots/ for places
# that once went wrong with qdb test (each KEYS file's transcript kept in
# KEYS.expected), and a changed line of the walkthrough's transcript, which
# qdb test must report with the command that made it. Checks too that every
# row of the demo's texts fits the narrow screen.
# Usage: run-walkthrough.sh QUORVAN QDB DEMO_BUILD_DIR EXAMPLES_SOURCE_DIR
set -u
quorvan=$1 qdb=$2 demo=$3 examples=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo/DEMO.DAT" "$demo/DEMO.REF" "$work/"

passed=0 failed=0
check() {  # check NAME COMMAND...
    if "${@:2}"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

play() {  # play KEYS EXPECTED NAME
    (cd "$work" && "$quorvan" < "$1" > "$3.out")
    check "$3: exit status 0" test $? -eq 0
    check "$3: transcript as expected" diff -u "$2" "$work/$3.out"
    check "$3: no error report" bash -c "! grep -q '<\*\*\* ERROR' '$work/$3.out'"
}

play "$examples/demo-walkthrough.txt" "$examples/demo-walkthrough.transcript" walkthrough
score=$(cat "$examples/demo-walkthrough.score")
check "final score $score" grep -q "The game is over.  Your final score is $score\.$" "$work/walkthrough.out"
# The game ends on the turn after the last prompt: its status line must show
# the final score already.
check "last status line shows score $score" bash -c "tail -n 1 '$work/walkthrough.out' | grep -q 'Score:$(printf '%3s' "$score")$'"

# The running text kept with --transcript is the plain stream's, byte for byte.
(cd "$work" && "$quorvan" --transcript kept.txt < "$examples/demo-walkthrough.txt" > kept.out)
check "--transcript keeps what the plain stream writes" cmp -s "$work/kept.txt" "$work/kept.out"

check "qdb test passes the short scripts" "$qdb" test "$work/DEMO" "$here"/spots/*.keys

# The walkthrough as a KEYS file (its name line is passed over by the wait for
# the space bar) and its transcript with the name typed at the prompt left out.
cp "$examples/demo-walkthrough.txt" "$work/walkthrough.keys"
sed 's/^Adventure name DEMO$/Adventure name/' "$examples/demo-walkthrough.transcript" > "$work/walkthrough.keys.expected"
check "qdb test passes the walkthrough" "$qdb" test "$work/DEMO" "$work/walkthrough.keys"
sed -i 's/^The hook taken\.$/The hook is taken./' "$work/walkthrough.keys.expected"
"$qdb" test "$work/DEMO" "$work/walkthrough.keys" > "$work/changed.out"
check "qdb test fails on a changed line" test $? -eq 1
check "qdb test names the command of the changed line" \
    grep -q "^$work/walkthrough.keys:9: after \"take hook\": line [0-9]* differs" "$work/changed.out"

check "texts fit 40 columns" python3 "$here/check-layout.py" "$examples/demo.qdb"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
