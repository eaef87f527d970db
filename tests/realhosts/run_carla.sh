#!/usr/bin/env bash
# Plays the CLAP build in Carla 2.6.0-alpha1 (third_party/carla, built by scripts/build-carla.sh)
# on a private JACK dummy server and checks what it sent, as run_jalv.sh does for jalv: the JACK
# probe (JackProbe.cpp) is the timebase master, drives the transport with the server
# freewheeling and records the plug-in's MIDI output from Carla's JACK port; check_host_log.py
# compares the notes with the step grid. carla/carla_host.py is the host, over Carla's own Python
# API: it checks what Carla found in the plug-in, and afterwards saves a Carla project with
# changed parameters and loads it into a fresh engine.
#
#   run_carla.sh PROBE CLAP_FILE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROBE CLAP_FILE" >&2; exit 2; }
PROBE=$(realpath "$1"); CLAP=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)

# The per-user build, found before HOME moves.
CARLA=$("$HERE/../../scripts/build-carla.sh" --where) || { echo "FAIL: no Carla to play the CLAP build in"; exit 1; }

# Carla's one JACK client, with the plug-in's own ports on it.
CARLA_PORT=tz_carla:TZ-Orvane_free:events-out

PROBE_PID=""
HOST_PID=""
stop_clients() {
    exec 4>&- 2> /dev/null || true
    [ -n "$HOST_PID" ] && { stop_pid "$HOST_PID" || true; }
    [ -n "$PROBE_PID" ] && { stop_pid "$PROBE_PID" || true; }
}
source "$HERE/jack_session.sh"
require_tools jackd jack_wait jack_lsp jack_connect python3

# A private home: whatever the plug-in or Carla keep there stays in the test.
export HOME=$WORK/home
mkdir -p "$HOME"

start_jack_server tz-carla-host

host() { python3 "$HERE/carla/carla_host.py" "$CARLA" "$@"; }

fail_with() {
    echo "FAIL: $1"
    shift
    local file
    for file in "$@"; do
        echo "--- $(basename "$file"):"
        # Carla lists every CLAP extension the plug-in asks for and it lacks; they say nothing here.
        grep -v "unsupported CLAP extension" "$file" || true
    done
    exit 1
}

# One session. The probe starts first, so that it is the timebase master when Carla asks for one
# only if there is none, and Carla follows the JACK transport rather than its own. Carla's port
# exists before the plug-in plays, so the probe waits for the connection, which is made only once
# the host reports the plug-in loaded and active.
play_session() {
    "$PROBE" --await-connection "$CARLA_PORT" "$WORK/carla.log" carla CLAP > "$WORK/probe.out" 2>&1 &
    PROBE_PID=$!
    wait_for_port tz_probe:in "$PROBE_PID" "the JACK probe" || fail_with "no probe" "$WORK/probe.out"

    # The host plays until its standard input ends; only this script holds the pipe open.
    rm -f "$WORK/host.in"
    mkfifo "$WORK/host.in"
    exec 4<> "$WORK/host.in"
    host play "$CLAP" < "$WORK/host.in" > "$WORK/host.out" 2>&1 4>&- &
    HOST_PID=$!
    for _ in $(seq 1200); do
        grep -qx READY "$WORK/host.out" && break
        kill -0 "$HOST_PID" 2> /dev/null || break
        sleep 0.1
    done
    grep -qx READY "$WORK/host.out" || fail_with "Carla did not come up with the plug-in" "$WORK/host.out"
    jack_lsp 2> /dev/null | grep -qxF "$CARLA_PORT" || fail_with "Carla has no JACK port $CARLA_PORT" "$WORK/host.out"
    jack_connect "$CARLA_PORT" tz_probe:in || fail_with "cannot connect $CARLA_PORT to the probe" "$WORK/host.out"

    local status=0
    wait "$PROBE_PID" || status=$?
    PROBE_PID=""

    exec 4>&-
    local pid=$HOST_PID host_status=0
    HOST_PID=""
    stop_pid "$pid" 60 || host_status=$?
    [ $host_status -eq 0 ] || fail_with "the Carla host ended with status $host_status" "$WORK/host.out"
    [ $status -eq 3 ] || [ $status -eq 0 ] || fail_with "the probe failed (status $status)" "$WORK/probe.out" "$WORK/host.out"
    grep "^Carla:" "$WORK/host.out"
    return $status
}

play_sessions
judge_log "$WORK/carla.log" carla

# The state: a project saved by one Carla and loaded by another.
host save "$CLAP" "$WORK/state.carxp" > "$WORK/save.out" 2>&1 || fail_with "saving a Carla project" "$WORK/save.out"
host load "$WORK/state.carxp" > "$WORK/load.out" 2>&1 || fail_with "loading the Carla project" "$WORK/load.out"
grep -h "^saved\|^restored" "$WORK/save.out" "$WORK/load.out"
