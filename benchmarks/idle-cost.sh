#!/bin/bash
# What the plug-in costs while there is little or nothing to do, beside an empty JUCE plug-in built
# the same way (the floor): wake-ups per second (voluntary context switches of the whole process,
# the host's audio thread left out) and CPU in percent of one core. One and sixteen instances of
# the VST2 binary in a small host (idle: opened and resumed, no processing; stopped and playing:
# processed every 512 samples at 48 kHz), and the Standalone with its editor shown on a JACK dummy
# server under Xvfb. Prints a table and judges nothing: the figures depend on the machine.
#   idle-cost.sh [build folder, default build]
# TZ_IDLE_SECONDS (default 3) is the length of each measurement; TZ_IDLE_DISPLAY and
# TZ_IDLE_JACK_SERVER choose the X display and the JACK server name.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
seconds="${TZ_IDLE_SECONDS:-3}"

tool="$build/benchmarks/tz_idle_cost"
plugin="$build/TzOrvane_artefacts/Release/VST/TZ-Orvane_free.so"
floor="$build/benchmarks/TzIdleFloor_artefacts/Release/VST/TZ-Idle-Floor.so"
plugin_app="$build/TzOrvane_artefacts/Release/Standalone/TZ-Orvane_free"
floor_app="$build/benchmarks/TzIdleFloor_artefacts/Release/Standalone/TZ-Idle-Floor"
for f in "$tool" "$plugin" "$floor" "$plugin_app" "$floor_app"; do
    [ -e "$f" ] || { echo "missing $f: build tz_idle_cost first" >&2; exit 1; }
done

row() # case, plug-in figures, floor figures (as tz_idle_cost prints them)
{
    local pw pc po pq fw fc fo fq
    read -r pw pc po pq <<<"$2"
    read -r fw fc fo fq <<<"$3"
    printf '| %-36s | %5s | %5s | %5s | %5s | %+5d | %5s | %5s | %5s | %5s |\n' \
        "$1" "$pw" "$fw" "$po" "$fo" "$((po - fo))" "$pc" "$fc" "$pq" "$fq"
}

# "Outside the poll": without JUCE's VST2 message thread, which wakes every millisecond in any
# VST2 plug-in of JUCE's on Linux (see IdleCost.cpp); for the Standalone, the whole process.
echo "| case | wake-ups/s | floor | outside the poll | floor | added | CPU % | floor | outside the poll | floor |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for instances in 1 16; do
    for mode in idle stopped playing; do
        p="$("$tool" vst2 "$plugin" "$instances" "$mode" "$seconds")"
        f="$("$tool" vst2 "$floor" "$instances" "$mode" "$seconds")"
        row "VST2, $instances instance$([ "$instances" = 1 ] || echo s), $mode" "$p" "$f"
    done
done

# The Standalone, with its editor shown, on a JACK dummy server under Xvfb of its own.
work="$(mktemp -d)"
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# A fixed server name, as the live tests use: JACK's shared registry holds eight servers and frees
# a dead server's slot only for a new server of the same name, so a killed run leaves nothing
# behind. Two runs side by side on one machine (a CI job beside a developer's) must each be given
# a name of its own through TZ_IDLE_JACK_SERVER.
export HOME="$work/home" JACK_DEFAULT_SERVER="${TZ_IDLE_JACK_SERVER:-tz-idle-cost}"
export DISPLAY="${TZ_IDLE_DISPLAY:-:$((200 + $$ % 600))}"
mkdir -p "$HOME/.config"
Xvfb "$DISPLAY" -screen 0 1400x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
jackd -t 5000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

# JACK as the audio device; the sequencer's strip follows its own clock.
for name in TZ-Orvane_free TZ-Idle-Floor; do
    cat >"$HOME/.config/$name.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="1024"/>
  </VALUE>
  <VALUE name="transportSource" val="1"/>
  <VALUE name="transportTempo" val="120.0"/>
</PROPERTIES>
XML
done

# Starts a Standalone and waits for its window and its JACK client; sets app_pid and window.
start_app() # binary, name
{
    "$1" >"$work/$2.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    window=""
    for _ in $(seq 600); do
        window="$(xdotool search --name "^$2\$" 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && jack_lsp 2>/dev/null | grep -q "$2" && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no $2 window" >&2; exit 1; }
    sleep 2
}

start_app "$plugin_app" TZ-Orvane_free
stopped="$("$tool" pid "$app_pid" "$seconds")"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The strip's Play button, at the window's bottom left; JUCE wants the pointer to arrive first.
xdotool mousemove --window "$window" 40 $((HEIGHT - 20)); sleep 0.3; xdotool click 1
sleep 1
playing="$("$tool" pid "$app_pid" "$seconds")"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true

start_app "$floor_app" TZ-Idle-Floor
floor_shown="$("$tool" pid "$app_pid" "$seconds")"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true

row "Standalone, editor shown, stopped" "$stopped" "$floor_shown"
row "Standalone, editor shown, playing" "$playing" "$floor_shown"
echo "(The floor has no transport: its Standalone is measured once, with its editor shown.)"
