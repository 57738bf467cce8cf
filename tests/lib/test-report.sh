# Sourced by the shell test scripts: counts and prints each case as
# "ok - ...", "not ok - ..." (with the tail of a log file) or "skip - ...";
# the script ends with: echo "$passed passed, $failed failed".

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok - $1"; }
fail() {  # fail DESCRIPTION [LOG]
    failed=$((failed + 1))
    echo "not ok - $1"
    if [ -n "${2:-}" ] && [ -f "$2" ]; then sed 's/^/    |/' "$2" | tail -20; fi
}
skip() { echo "skip - $1"; }
