# Sourced by the shell test scripts: counts and prints each case as
# "ok - ...", "not ok - ..." (with what shows the fault) or "skip - ...";
# the script ends with summary, whose status is the script's.

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok - $1"; }
fail() {  # fail DESCRIPTION [DETAIL]
    failed=$((failed + 1))
    echo "not ok - $1"
    if [ -n "${2:-}" ]; then show_detail "$2"; fi
}
skip() { echo "skip - $1"; }

# What fail prints under a case: the tail of a log file, where errors end up.
# A script whose detail is something else (a diff read from its top, a pane)
# defines its own after sourcing this file.
show_detail() {  # show_detail LOG
    if [ -f "$1" ]; then sed 's/^/    |/' "$1" | tail -20; fi
}

check() {  # check DESCRIPTION COMMAND...: passes when COMMAND succeeds
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

summary() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; }
