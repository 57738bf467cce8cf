#!/usr/bin/env bash
# The editor files of editors/: the TextMate grammar applied to a sample
# source, scope by scope (by textmate.py); the Vim syntax file the same way,
# group by group, and Vim's :make with a stand-in qdb that prints messages in
# GCC's form and in qdb's older one, which the error format must turn into
# places (file, line, column, kind). The Vim checks are skipped where no vim
# is installed.
# Usage: run-editor-tests.sh EDITORS_DIR
set -u
editors=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0 failed=0
check() {  # check NAME COMMAND...
    if "${@:2}"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}

# LINE:COLUMN and what the TextMate scope and the Vim group there must be.
probes=(
    "1:1 comment.line.number-sign.qdb qdbComment"
    "2:1 keyword.other.declaration.qdb qdbDeclaration"
    "3:14 string.quoted.double.qdb qdbString"
    "3:30 string.quoted.double.qdb qdbString"
    "3:42 constant.character.escape.qdb qdbEscape"
    "4:3 variable.language.property.qdb qdbProperty"
    "4:6 - -"
    "5:10 keyword.other.qdb qdbWord"
    "6:1 keyword.other.declaration.qdb qdbDeclaration"
    "7:3 support.function.condition.qdb qdbCondition"
    "7:19 support.function.condition.qdb qdbCondition"
    "7:34 support.function.condition.qdb qdbCondition"
    "7:50 support.function.action.qdb qdbAction"
    "7:62 keyword.control.qdb qdbFlow"
    "8:1 keyword.other.declaration.qdb qdbDeclaration"
    "8:20 keyword.control.qdb qdbFlow"
    "8:24 support.function.condition.qdb qdbCondition"
    "8:68 constant.numeric.qdb qdbNumber"
    "9:1 keyword.other.declaration.qdb qdbDeclaration"
    "9:11 keyword.operator.qdb qdbOperator"
    "9:26 constant.numeric.qdb qdbNumber"
    "10:21 invalid.illegal.escape.qdb qdbBadEscape"
    "11:9 constant.other.raw.qdb qdbRaw"
)

grammar=$editors/vscode/syntaxes/qdb.tmLanguage.json
check "the grammar is JSON" python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$grammar"
check "the VS Code manifest is JSON" python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$editors/vscode/package.json"
scopes=()
for p in "${probes[@]}"; do
    read -r at scope _ <<< "$p"
    [ "$scope" = - ] && scope=
    scopes+=("$at:$scope")
done
check "the grammar's scopes" python3 "$here/textmate.py" "$grammar" "$here/sample.qdb" "${scopes[@]}"

if ! command -v vim > /dev/null; then
    echo "no vim: its checks are skipped"
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

# A stand-in for qdb build: the messages of a build, in both forms.
mkdir "$work/bin"
cat > "$work/bin/qdb" << 'QDB'
#!/bin/sh
echo "$2:3:5: error: unknown token 'carryed' (did you mean 'carried'?)"
echo "$2:2:1: note: the flag is declared here"
echo "$2:7:19: warning: flag lamp-lit is tested but never set"
echo "$2:9: no room is named 'cellar'"
echo "1 passed, 0 failed"
exit 1
QDB
chmod +x "$work/bin/qdb"
cp "$here/sample.qdb" "$work/sample.qdb"

{
    echo "set runtimepath^=$editors/vim"
    echo 'filetype plugin on'
    echo 'syntax on'
    echo "edit $work/sample.qdb"
    echo "redir! > $work/vim.out"
    echo 'echo "filetype" &filetype'
    for p in "${probes[@]}"; do
        read -r at _ group <<< "$p"
        [ "$group" = - ] && group=
        echo "let s:got = synIDattr(synID(${at%%:*}, ${at##*:}, 1), 'name')"
        echo "if s:got !=# '$group' | echo 'sample.qdb:$at: ' . s:got . ' where $group was expected' | endif"
    done
    echo 'silent make'
    echo 'for e in getqflist()'
    echo '  if e.valid | echo "place" fnamemodify(bufname(e.bufnr), ":t") e.lnum e.col e.type e.text | endif'
    echo 'endfor'
    echo 'redir END'
    echo 'qa!'
} > "$work/probe.vim"
(cd "$work" && PATH="$work/bin:$PATH" vim -Nu NONE -i NONE -es -S "$work/probe.vim" < /dev/null > /dev/null 2>&1)
sed -i '/^$/d' "$work/vim.out"

check "vim knows a .qdb file" grep -qx "filetype qdb" "$work/vim.out"
if grep -q "where" "$work/vim.out"; then grep "where" "$work/vim.out"; fi
check "vim's syntax groups" bash -c "! grep -q 'where' '$work/vim.out'"
cat > "$work/places.expected" << 'PLACES'
place sample.qdb 3 5 e unknown token 'carryed' (did you mean 'carried'?)
place sample.qdb 2 1 n the flag is declared here
place sample.qdb 7 19 w flag lamp-lit is tested but never set
place sample.qdb 9 0  no room is named 'cellar'
PLACES
check ":make reads qdb's messages as places" diff -u "$work/places.expected" <(grep '^place' "$work/vim.out")

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
