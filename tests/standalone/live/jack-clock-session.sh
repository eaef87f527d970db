#!/usr/bin/env bash
# Runs tz_jack_clock_session (JackClockSession.cpp) on a private JACK dummy server at 48 kHz and
# 256 frames. The session plays its rolling stretches in freewheel mode, so the server's clock
# never has to be kept on a busy machine.
#
#   jack-clock-session.sh SESSION
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SESSION" >&2; exit 2; }
SESSION=$(realpath "$1")
for tool in jackd jack_wait; do
    command -v $tool > /dev/null || { echo "$tool not found (Debian package jackd2)" >&2; exit 1; }
done

WORK=$(mktemp -d)
JACKD_PID=""
cleanup() {
    [ -n "$JACKD_PID" ] && { kill "$JACKD_PID" 2> /dev/null || true; wait "$JACKD_PID" 2> /dev/null || true; }
    rm -rf "$WORK"
}
trap cleanup EXIT

export HOME=$WORK/home
mkdir -p "$HOME"
# A fixed name: JACK's shared registry frees a dead server's slot only for a new server of the
# same name.
export JACK_DEFAULT_SERVER=tz-jack-clock JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$WORK/jackd.log" 2>&1 &
JACKD_PID=$!
if ! jack_wait -w -t 10 > /dev/null 2>&1; then
    echo "FAIL: the JACK dummy server did not start"
    cat "$WORK/jackd.log"
    exit 1
fi

status=0
"$SESSION" || status=$?
[ $status -eq 0 ] || { echo "--- jackd:"; tail -n 20 "$WORK/jackd.log"; }
exit $status
