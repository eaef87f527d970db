#!/usr/bin/env bash
# Plays the LV2 build in jalv on a private JACK dummy server and checks what it sent. The JACK
# probe (JackProbe.cpp) is the server's timebase master, drives the transport and records the
# plug-in's MIDI output; check_host_log.py compares the notes with the step grid. The probe puts
# the server in freewheel mode while it plays, so a busy machine makes the run slower, never
# wrong; it takes a few seconds.
#
#   run_jalv.sh PROBE LV2_BUNDLE LV2_URI
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { echo "usage: $0 PROBE LV2_BUNDLE LV2_URI" >&2; exit 2; }
PROBE=$(realpath "$1"); LV2=$(realpath "$2"); URI=$3

for tool in jackd jack_wait jack_lsp jalv; do
    command -v $tool > /dev/null || { echo "$tool not found (Debian packages jackd2, jalv)" >&2; exit 1; }
done

WORK=$(mktemp -d)
JACKD_PID=""
JALV_PID=""
stop_pid() {
    # Gives the process a moment to leave by itself, so that it unregisters from the server.
    # Returns the process's exit status (143 when it had to be sent TERM).
    local pid=$1 status=0
    for _ in $(seq 50); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || status=$?
    return $status
}
cleanup() {
    # jalv quits at the end of its input.
    exec 3>&- 2> /dev/null || true
    [ -n "$JALV_PID" ] && { stop_pid "$JALV_PID" || true; }
    [ -n "$JACKD_PID" ] && { kill "$JACKD_PID" 2> /dev/null || true; wait "$JACKD_PID" 2> /dev/null || true; }
    rm -rf "$WORK"
}
trap cleanup EXIT

export HOME=$WORK/home
mkdir -p "$HOME" "$WORK/lv2"
ln -s "$LV2" "$WORK/lv2/"
export LV2_PATH=$WORK/lv2
# A fixed name: JACK's shared registry holds eight servers and frees a dead server's slot only for
# a new server of the same name, so a test server that was killed must not leave a slot behind.
export JACK_DEFAULT_SERVER=tz-jalv-host JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1

# No real-time scheduling: the played part freewheels, and a real-time server that a busy machine
# starves only stalls the rest of the machine.
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$WORK/jackd.log" 2>&1 &
JACKD_PID=$!
if ! jack_wait -w -t 10 > /dev/null 2>&1; then
    echo "FAIL: the JACK dummy server did not start"
    cat "$WORK/jackd.log"
    exit 1
fi

# One session: a fresh jalv with the plug-in, driven and recorded by the probe. Returns the
# probe's status: 3 when the server missed cycles (which freewheeling rules out; kept as a guard,
# since such a run says nothing about the plug-in).
play_session() {
    # jalv reads commands from its standard input and quits at its end: keep it open.
    rm -f "$WORK/jalv.in"
    mkfifo "$WORK/jalv.in"
    exec 3<> "$WORK/jalv.in"
    jalv -x -n tz_jalv "$URI" < "$WORK/jalv.in" > "$WORK/jalv.out" 2>&1 &
    JALV_PID=$!

    for _ in $(seq 200); do
        jack_lsp 2> /dev/null | grep -qx "tz_jalv:out" && break
        sleep 0.1
    done
    if ! jack_lsp 2> /dev/null | grep -qx "tz_jalv:out"; then
        echo "FAIL: jalv did not come up with the plug-in"
        cat "$WORK/jackd.log" "$WORK/jalv.out"
        exit 1
    fi

    local status=0
    "$PROBE" tz_jalv:out "$WORK/jalv.log" || status=$?

    # jalv quits at the end of its input; a signal other than the TERM of a slow exit is a crash.
    exec 3>&-
    local pid=$JALV_PID jalv_status=0
    JALV_PID=""
    stop_pid "$pid" || jalv_status=$?
    if [ $jalv_status -gt 128 ] && [ $jalv_status -ne 143 ]; then
        echo "FAIL: jalv ended with signal $((jalv_status - 128)):"
        cat "$WORK/jalv.out"
        exit 1
    fi
    return $status
}

for attempt in 1 2 3; do
    status=0
    play_session || status=$?
    [ $status -eq 3 ] || break
    echo "the JACK server missed cycles in session $attempt; playing it again"
done
[ $status -eq 0 ] || { echo "FAIL: the session did not complete (probe status $status)"; exit 1; }

if ! python3 "$HERE/check_host_log.py" "$WORK/jalv.log"; then
    KEEP=${TZ_HOST_LOG_DIR:-$PWD}
    cp "$WORK/jalv.log" "$KEEP/jalv-failed.log"
    echo "(log kept as $KEEP/jalv-failed.log)"
    exit 1
fi
