# Sourced by the scripts that drive quorvan in tmux. Needs SOCKET (a server of
# the script's own), WORK (a scratch folder) and TIMEOUT (seconds). Sets up a
# terminal type that names the Ctrl+arrow keys, the status bar off so the pane
# has all 25 rows, and no delay after Esc.

CONFIG="$WORK/tmux.conf"
TERMINAL_TYPE=tmux-256color
infocmp "$TERMINAL_TYPE" >/dev/null 2>&1 || TERMINAL_TYPE=screen
cat >"$CONFIG" <<CONF
set -g default-terminal $TERMINAL_TYPE
set -g status off
set -g escape-time 0
set -g history-limit 0
CONF

tmx() { tmux -L "$SOCKET" -f "$CONFIG" "$@"; }
pane() { tmx capture-pane -p -t "$1"; }

# Waits until the pane shows text (fixed string), at most TIMEOUT seconds.
wait_for() {  # wait_for SESSION TEXT
    local tries=$((TIMEOUT * 20))
    while [ $tries -gt 0 ]; do
        if pane "$1" | grep -qF -- "$2"; then return 0; fi
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}
