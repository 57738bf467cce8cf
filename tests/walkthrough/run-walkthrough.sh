#!/usr/bin/env bash
# Plays the demo adventure from the start to game over through the plain
# stream and compares the whole transcript, and the final score, with the
# expected ones kept beside the walkthrough.
# Usage: run-walkthrough.sh QUORVAN DEMO_BUILD_DIR EXAMPLES_SOURCE_DIR
set -u
quorvan=$1 demo=$2 examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo/DEMO.DAT" "$demo/DEMO.REF" "$work/"

passed=0 failed=0
check() {  # check NAME COMMAND...
    if "${@:2}"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

(cd "$work" && "$quorvan" < "$examples/demo-walkthrough.txt" > transcript.txt)
status=$?
check "exit status 0" test "$status" -eq 0
check "transcript as expected" diff -u "$examples/demo-walkthrough.transcript" "$work/transcript.txt"
score=$(cat "$examples/demo-walkthrough.score")
check "final score $score" grep -q "The game is over.  Your final score is $score\.$" "$work/transcript.txt"
check "no error report" bash -c "! grep -q '<\*\*\* ERROR' '$work/transcript.txt'"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
