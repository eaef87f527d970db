#!/usr/bin/env bash
# Runs tz_jack_clock_session (JackClockSession.cpp) on a private JACK dummy server at 48 kHz and
# 256 frames. The session plays its rolling stretches in freewheel mode, so the server's clock
# never has to be kept on a busy machine.
#
#   jack-clock-session.sh SESSION
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SESSION" >&2; exit 2; }
SESSION=$(realpath "$1")

source "$(dirname "$0")/../../realhosts/jack_session.sh"
stop_clients() { :; }
require_tools jackd jack_wait
export HOME=$WORK/home
mkdir -p "$HOME"
start_jack_server tz-jack-clock 256

status=0
"$SESSION" || status=$?
[ $status -eq 0 ] || { echo "--- jackd:"; tail -n 20 "$WORK/jackd.log"; }
exit $status
