#!/usr/bin/env bash
# Installs the build into a fresh prefix, then plays the installed demo with
# the installed interpreter through the plain stream, and checks that both
# manual pages are installed and render without warnings.
# Usage: run-install-test.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

passed=0 failed=0
check() {  # check NAME COMMAND...
    if "${@:2}"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1
check "install succeeds" test $? -eq 0
for file in bin/quorvan bin/qdb share/quorvan/DEMO.DAT share/quorvan/DEMO.REF \
            share/man/man6/quorvan.6 share/man/man1/qdb.1 \
            share/vim/vimfiles/syntax/qdb.vim share/vim/vimfiles/ftdetect/qdb.vim \
            share/vim/vimfiles/ftplugin/qdb.vim share/vim/vimfiles/compiler/qdb.vim \
            share/quorvan/editors/vscode/package.json share/quorvan/editors/vscode/syntaxes/qdb.tmLanguage.json; do
    check "installed $file" test -f "$prefix/$file"
done
check "nothing else in bin" test "$(ls "$prefix/bin" | tr '\n' ' ')" = "qdb quorvan "
check "no libraries or headers" test ! -e "$prefix/lib" -a ! -e "$prefix/include"

game=$(mktemp -d)
cp "$prefix/share/quorvan/DEMO.DAT" "$prefix/share/quorvan/DEMO.REF" "$game/"
(cd "$game" && printf 'DEMO\n n\nw\ntake hook\ni\n' | "$prefix/bin/quorvan" > transcript.txt)
check "installed quorvan exits 0" test $? -eq 0
check "the demo plays" grep -q '^  a boathook' "$game/transcript.txt"
rm -rf "$game"

check "qdb check passes on the installed demo" "$prefix/bin/qdb" check "$prefix/share/quorvan/DEMO"

for page in share/man/man6/quorvan.6 share/man/man1/qdb.1; do
    if [ -f "$prefix/$page" ]; then
        warnings=$(groff -ww -man -z "$prefix/$page" 2>&1)
        check "$page renders without warnings" test -z "$warnings"
        [ -n "$warnings" ] && echo "$warnings"
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
