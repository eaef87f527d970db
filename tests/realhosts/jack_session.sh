# The part the JACK host runs (run_jalv.sh, run_carla.sh, and the Standalone's JACK clock session) share, sourced after `set -euo pipefail`:
# a work folder and clean-up, a private JACK dummy server, sessions played again when the server
# missed cycles, and the judgement of the probe's log. A run script defines `stop_clients`, which
# the clean-up calls before it stops the server, and `play_session`, one session that returns the
# probe's status.

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
JACKD_PID=""

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || { echo "FAIL: $tool not found (see scripts/setup.sh)" >&2; exit 1; }
    done
}

# stop_pid PID [SECONDS]: gives the process a moment (5 s unless told) to leave by itself, so
# that it unregisters from the server, then sends it TERM. Returns the process's exit status (143
# when it had to be sent TERM).
stop_pid() {
    local pid=$1 status=0
    for _ in $(seq $((${2:-5} * 10))); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || status=$?
    return $status
}

cleanup_jack_session() {
    stop_clients || true
    [ -n "$JACKD_PID" ] && { kill "$JACKD_PID" 2> /dev/null || true; wait "$JACKD_PID" 2> /dev/null || true; }
    rm -rf "$WORK"
}
trap cleanup_jack_session EXIT

# start_jack_server NAME [PERIOD]: PERIOD frames a cycle (512 unless told). A fixed name, since JACK's shared registry holds eight servers and frees
# a dead server's slot only for a new server of the same name, so a test server that was killed
# must not leave a slot behind.
start_jack_server() {
    export JACK_DEFAULT_SERVER=$1 JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
    # No real-time scheduling: the played part freewheels, and a real-time server that a busy
    # machine starves only stalls the rest of the machine.
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "${2:-512}" > "$WORK/jackd.log" 2>&1 &
    JACKD_PID=$!
    if ! jack_wait -w -t 10 > /dev/null 2>&1; then
        echo "FAIL: the JACK dummy server did not start"
        cat "$WORK/jackd.log"
        exit 1
    fi
}

# wait_for_port PORT PID WHAT: waits until PORT exists, failing when process PID ends first.
# Generous: a host loading a plug-in on a loaded machine is slow, never stuck.
wait_for_port() {
    local port=$1 pid=$2 what=$3
    for _ in $(seq 1200); do
        jack_lsp 2> /dev/null | grep -qxF "$port" && return 0
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    jack_lsp 2> /dev/null | grep -qxF "$port" && return 0
    echo "FAIL: $what did not come up (no JACK port $port); JACK ports:"
    jack_lsp 2> /dev/null | sed 's/^/  /' || true
    return 1
}

# Plays sessions until one completes with the server keeping every cycle (the probe's status 3
# says it did not, which freewheeling rules out; kept as a guard, since such a run says nothing
# about the plug-in).
play_sessions() {
    local attempt status
    for attempt in 1 2 3; do
        status=0
        play_session || status=$?
        [ $status -eq 3 ] || break
        echo "the JACK server missed cycles in session $attempt; playing it again"
    done
    [ $status -eq 0 ] || { echo "FAIL: the session did not complete (probe status $status)"; exit 1; }
}

# judge_log LOG NAME: the notes against the step grid; a log that fails is kept next to the test's
# working folder as NAME-failed.log.
judge_log() {
    if ! python3 "$HOSTS_DIR/check_host_log.py" "$1"; then
        local keep=${TZ_HOST_LOG_DIR:-$PWD}
        cp "$1" "$keep/$2-failed.log"
        echo "(log kept as $keep/$2-failed.log)"
        exit 1
    fi
}
