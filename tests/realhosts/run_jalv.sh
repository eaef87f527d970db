#!/usr/bin/env bash
# Plays the LV2 build in jalv on a private JACK dummy server and checks what it sent. The JACK
# probe (JackProbe.cpp) is the server's timebase master, drives the transport and records the
# plug-in's MIDI output; check_host_log.py compares the notes with the step grid. The probe puts
# the server in freewheel mode while it plays, so a busy machine makes the run slower, never
# wrong; it takes a few seconds.
#
#   run_jalv.sh PROBE LV2_BUNDLE LV2_URI
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 PROBE LV2_BUNDLE LV2_URI" >&2; exit 2; }
PROBE=$(realpath "$1"); LV2=$(realpath "$2"); URI=$3

JALV_PID=""
stop_clients() {
    # jalv quits at the end of its input.
    exec 3>&- 2> /dev/null || true
    [ -n "$JALV_PID" ] && { stop_pid "$JALV_PID" || true; }
}
source "$(dirname "$0")/jack_session.sh"
require_tools jackd jack_wait jack_lsp jalv

export HOME=$WORK/home
mkdir -p "$HOME" "$WORK/lv2"
ln -s "$LV2" "$WORK/lv2/"
export LV2_PATH=$WORK/lv2

start_jack_server tz-jalv-host

# One session: a fresh jalv with the plug-in, driven and recorded by the probe.
play_session() {
    # jalv reads commands from its standard input and quits at its end: keep it open.
    rm -f "$WORK/jalv.in"
    mkfifo "$WORK/jalv.in"
    exec 3<> "$WORK/jalv.in"
    jalv -x -n tz_jalv "$URI" < "$WORK/jalv.in" > "$WORK/jalv.out" 2>&1 3>&- &
    JALV_PID=$!

    if ! wait_for_port tz_jalv:out "$JALV_PID" "jalv with the plug-in"; then
        cat "$WORK/jackd.log" "$WORK/jalv.out"
        exit 1
    fi

    local status=0
    "$PROBE" tz_jalv:out "$WORK/jalv.log" jalv LV2 || status=$?

    # jalv quits at the end of its input (only this script holds the pipe open); a signal other
    # than the TERM of a slow exit is a crash.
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

play_sessions
judge_log "$WORK/jalv.log" jalv
