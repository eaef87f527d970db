#!/usr/bin/env bash
# Qtractor 0.9.31 (Debian 12) with the CLAP build in a session, headless: Xvfb and a private JACK
# dummy server. qtractor_session.py writes a session whose one MIDI track holds the plug-in in the
# state of a factory preset with some parameters changed; Qtractor opens it, saves it (SIGUSR1,
# the LADISH save signal) and quits (SIGTERM); a second Qtractor reopens the saved session and
# saves it again. Both saves must hold the plug-in with the same state and parameters, and the
# state must carry the values written.
#
# Qtractor's MIDI goes through the ALSA sequencer: on a machine without one (/dev/snd/seq) its
# audio/MIDI engine does not start and it says so in a message box, which the script closes. The
# session opens and saves all the same, the plug-in instantiated and its state restored and saved
# on Qtractor's main thread, but the plug-in never processes a block there.
#
#   run_qtractor.sh CLAP_FILE PRESET
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 CLAP_FILE PRESET" >&2; exit 2; }
CLAP=$(realpath "$1"); PRESET=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)

QTRACTOR_PID=""
XVFB_PID=""
# end_process PID: TERM, then KILL when it is still there after 30 s (a Qtractor stuck in a
# dialog does not leave on TERM).
end_process() {
    kill "$1" 2> /dev/null || return 0
    for _ in $(seq 300); do
        kill -0 "$1" 2> /dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2> /dev/null || true
    wait "$1" 2> /dev/null || true
}
stop_clients() {
    [ -n "$QTRACTOR_PID" ] && end_process "$QTRACTOR_PID"
    [ -n "$XVFB_PID" ] && end_process "$XVFB_PID"
    QTRACTOR_PID="" XVFB_PID=""
}
source "$HERE/../realhosts/jack_session.sh"
require_tools jackd jack_wait Xvfb xdotool qtractor python3

# A private home: Qtractor's settings and whatever the plug-in keeps stay in the test.
export HOME=$WORK/home
mkdir -p "$HOME/.config/rncbc.org" "$WORK/session"

fail_with() {
    echo "FAIL: $1"
    local file
    for file in "$WORK"/qtractor-*.log "$WORK"/qtractor-*.out; do
        [ -f "$file" ] && { echo "--- $(basename "$file"):"; cat "$file"; }
    done
    if [ -n "${DISPLAY:-}" ]; then
        echo "--- windows:"
        local window
        for window in $(xdotool search --onlyvisible --name '.*' 2> /dev/null); do
            echo "  $(xdotool getwindowname "$window" 2> /dev/null || true)"
        done
    fi
    exit 1
}

# Xvfb picks a free display and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3> "$WORK/display" > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 300); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2> /dev/null || break
    sleep 0.1
done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$WORK/display")"

start_jack_server tz-qtractor

# wait_for_message LOG TEXT WHAT: waits until Qtractor's messages log has a line with TEXT,
# closing the message box that says its engine did not start; fails when Qtractor ends first.
wait_for_message() {
    local log=$1 text=$2 what=$3 box
    for _ in $(seq 1200); do
        grep -qF "$text" "$log" 2> /dev/null && return 0
        kill -0 "$QTRACTOR_PID" 2> /dev/null || fail_with "Qtractor ended before $what"
        if grep -qF "engine could not be started" "$log" 2> /dev/null; then
            for box in $(xdotool search --onlyvisible --name '^Error$' 2> /dev/null); do
                xdotool key --window "$box" Return 2> /dev/null || true
            done
        fi
        sleep 0.1
    done
    fail_with "Qtractor did not report $what within two minutes"
}

# play_qtractor RUN: Qtractor opens the session, saves it and quits.
play_qtractor() {
    local run=$1 session=$WORK/session/tz.qtr
    local log=$WORK/qtractor-$run.log
    # Qtractor rewrites its settings when it quits; each run starts from these.
    cat > "$HOME/.config/rncbc.org/Qtractor.conf" <<EOF
[Options]
Logging\\MessagesLog=true
Logging\\MessagesLogPath=$log
Display\\StdoutCapture=false

[AutoSave]
Enabled=false
EOF
    qtractor "$session" > "$WORK/qtractor-$run.out" 2>&1 &
    QTRACTOR_PID=$!
    wait_for_message "$log" "Open session: \"$session\"" "opening the session"
    # Qtractor reports a plug-in it cannot load on its standard error, not in its messages.
    if grep -q "plugin not found" "$log" "$WORK/qtractor-$run.out"; then
        fail_with "Qtractor did not load the plug-in"
    fi
    kill -USR1 "$QTRACTOR_PID"
    wait_for_message "$log" "Save session: \"$session\"" "saving the session"

    kill -TERM "$QTRACTOR_PID"
    local pid=$QTRACTOR_PID status=0
    for _ in $(seq 600); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2> /dev/null && fail_with "Qtractor did not quit within a minute"
    QTRACTOR_PID=""
    wait "$pid" || status=$?
    [ $status -eq 0 ] || fail_with "Qtractor ended with status $status"
    echo "Qtractor run $run: opened, saved and quit"
}

python3 "$HERE/qtractor_session.py" write "$WORK/session/tz.qtr" "$CLAP" "$PRESET"
cp "$WORK/session/tz.qtr" "$WORK/written.qtr"
play_qtractor 1
cp "$WORK/session/tz.qtr" "$WORK/first.qtr"
play_qtractor 2
python3 "$HERE/qtractor_session.py" check "$WORK/written.qtr" "$WORK/first.qtr" "$WORK/session/tz.qtr"
