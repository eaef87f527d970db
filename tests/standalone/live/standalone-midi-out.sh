#!/bin/bash
# The Standalone's notes reach the MIDI output chosen in its settings, through JUCE's own ALSA
# sequencer code: the Standalone runs on a JACK dummy server under Xvfb with a user-space ALSA
# sequencer preloaded (it offers a synth as a MIDI output and writes down what the synth
# receives), its settings naming that synth as the MIDI output. Play, two bars at 120 bpm, Stop;
# then the synth's log must hold a note-on on every 1/16 step, each in the exact JACK cycle its
# step falls in, a note-off for each, and the 128-note sweep after Stop. Quitting while it plays must end the notes and sweep the same way.
#   standalone-midi-out.sh <TZ-Orvane_free Standalone binary> <fake sequencer library>
set -euo pipefail

app="$1"
sequencer="$2"
here="$(cd "$(dirname "$0")" && pwd)"

# Every sequencer call the Standalone makes must be one the fake answers; one it does not would
# go to the real libasound with the fake's handle.
missing="$(comm -23 <(nm -D --undefined-only "$app" | awk '{print $2}' | sed 's/@.*//' | grep '^snd_seq_' | sort -u) \
                    <(nm -D --defined-only "$sequencer" | awk '{print $3}' | grep '^snd_seq_' | sort -u))"
[ -z "$missing" ] || { echo "FAIL: the fake sequencer lacks: $missing" >&2; exit 1; }

source "$here/live-session.sh"
live_session_begin tz-standalone-midi

mark() { python3 -c 'import sys, time; print("%.6f mark %s" % (time.monotonic(), sys.argv[1]))' "$1" >>"$log"; }

# Waits until the synth's log holds COUNT lines matching PATTERN, for at most the patience: a busy
# machine may take seconds to deliver a click, so playing is measured in notes, not time.
#   log_reaches COUNT PATTERN
log_reaches()
{
    local deadline=$((SECONDS + patience))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(grep -c -- "$2" "$log" 2>/dev/null || true)" -ge "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

wait_for_note_ons()
{
    log_reaches "$1" ' noteon ' || fail "fewer than $1 note-ons reached the synth within $patience s of Play"
}

# Waits for the last note-off of the sweep that follows Stop, then a little longer, so anything
# that wrongly comes after it is in the log too.
wait_for_sweep()
{
    log_reaches 1 ' noteoff 1 127 ' || fail "no sweep reached the synth within $patience s of Stop"
    sleep 0.5
}

# With the MIDI output saved as JUCE's settings dialog saves it (a name and the sequencer's
# client-port), play until the synth has the note-ons given, then end the way given: a click on
# Stop, or quitting the Standalone (as closing its window does) while it plays. The synth's log is
# named by the ending and the suffix given, if any. Each click or quit lies between its two marks;
# on a busy machine starting xdotool alone can take a while.
play_then()
{
    settings 1 "defaultMidiOutput=\"TZ Test Synth\" defaultMidiOutputDevice=\"$3\""
    log="$work/synth-$2${4:-}.log"
    start_app LD_PRELOAD="$sequencer" TZ_FAKE_SEQ_LOG="$log"
    point_at_play; mark play; xdotool click 1; mark play-done
    wait_for_note_ons "$1"
    if [ "$2" = stop ]; then
        point_at_play; mark stop; xdotool click 1; mark stop-done
        wait_for_sweep
        stop_app
    else
        mark stop; kill -INT "$app_pid"; mark stop-done
        local status=0
        wait "$app_pid" || status=$?
        [ $status -eq 0 ] || fail "the Standalone did not quit cleanly (exit status $status)"
    fi
}

check()
{
    echo "$1:"
    python3 "$here/check_synth_log.py" "$log" 120 48000 1024 "$2"
}

# One take, judged once: the note-ons are timed in JACK frames (see check_synth_log.py), which a
# busy machine cannot move, so a failure is the plug-in's.
take()
{
    play_then "$1" "$2" "$3"
    check "$4" "$1" || fail "$4: see above"
}

take 32 stop 128-0 "Play, two bars, Stop"
# The sequencer numbers clients in the order they come, so the number saved in one session may be
# gone in the next; the saved name still finds the synth.
take 16 quit 130-0 "Play, one bar, quit"
echo "PASS"
