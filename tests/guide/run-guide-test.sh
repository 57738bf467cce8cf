#!/usr/bin/env bash
# Plays the authoring guide's example adventure exactly as the guide shows
# it: the source, the keys and the transcript are taken from the guide's
# code blocks marked "<!-- guide-test: NAME -->", the source is built and
# checked with qdb, the keys are played through the plain stream, and the
# guide's walkthrough test is run by qdb test.
# Usage: run-guide-test.sh QUORVAN QDB GUIDE.md
set -u
quorvan=$1 qdb=$2 guide=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0 failed=0
check() {  # check NAME COMMAND...
    if "${@:2}"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

# Writes the fenced block that follows each marker to a file of that name.
awk -v dir="$work" '
    /^<!-- guide-test: [^ ]+ -->$/ { name = $3; next }
    name != "" && /^```/ { if (inside) { close(dir "/" name); name = ""; inside = 0 } else inside = 1; next }
    inside { print > (dir "/" name) }
' "$guide"

for part in cottage.qdb cottage.keys cottage.transcript cottage.test; do
    check "the guide shows $part" test -s "$work/$part"
done

(cd "$work" && "$qdb" build cottage.qdb > build.out 2>&1)
check "qdb builds the guide's source" test $? -eq 0
(cd "$work" && "$qdb" check COTTAGE > check.out 2>&1)
check "qdb check finds no fault" test $? -eq 0

(cd "$work" && "$qdb" test COTTAGE cottage.test > test.out 2>&1)
check "qdb test passes the guide's walkthrough test" test $? -eq 0

(cd "$work" && "$quorvan" < cottage.keys > play.out)
check "exit status 0" test $? -eq 0
# The guide shows the transcript from the line after "One moment please...".
sed '1,/One moment please\.\.\./d' "$work/play.out" > "$work/shown.out"
check "transcript as the guide shows it" diff -u "$work/cottage.transcript" "$work/shown.out"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
