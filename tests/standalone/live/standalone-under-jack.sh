#!/bin/bash
# The Standalone on a JACK dummy server under Xvfb: Play moves the drawn position and Stop holds
# it; with the strip set to follow JACK, JACK's transport (driven by jack_transport) starts, moves
# and stops it, and the strip's Play/Stop starts and stops JACK's transport. Pictures are compared
# as window dumps.
#   standalone-under-jack.sh <TZ-Orvane_free Standalone binary> [folder for the pictures]
set -euo pipefail

app="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
image="$here/xwdimage.py"
work="$(mktemp -d)"
# A fixed name: JACK's shared registry holds eight servers and frees a dead server's slot only for
# a new server of the same name, so a test server that was killed must not leave a slot behind.
server="tz-standalone-live"
display=":$((200 + $$ % 600))"
pids=()

cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$work/home" JACK_DEFAULT_SERVER="$server" DISPLAY="$display"
mkdir -p "$HOME/.config"

Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
jackd -n "$server" -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
jack_lsp >/dev/null 2>&1 || fail "no JACK server"

# The Standalone's own settings: JACK as the audio device, and which clock the strip follows.
settings()
{
    cat >"$HOME/.config/TZ-Orvane_free.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="1024"/>
  </VALUE>
  <VALUE name="transportSource" val="$1"/>
  <VALUE name="transportTempo" val="120.0"/>
</PROPERTIES>
XML
}

window=""
start_app()
{
    "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    window=""
    for _ in $(seq 100); do
        window="$(xdotool search --name '^TZ-Orvane_free$' 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no Standalone window"
    sleep 2.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    jack_lsp | grep -q "TZ-Orvane_free" || fail "the Standalone did not join the JACK server"
}

stop_app()
{
    kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
}

# A press of the strip's Play/Stop button; JUCE wants to see the pointer arrive first.
press_play()
{
    xdotool mousemove --window "$window" 40 $((HEIGHT - 20))
    sleep 0.3
    xdotool click 1
}

# A dump of the window under the name given; echoes its path.
shot()
{
    xwd -silent -id "$window" -out "$work/$1.xwd"
    echo "$work/$1.xwd"
}

# The strip's bar.beat display, inside the window's frame.
area() { echo "60 $((HEIGHT - 45)) 200 45"; }
same() { python3 "$image" same "$1" "$2" $(area); }

settings 1
start_app
a="$(shot a)"; sleep 1; b="$(shot b)"
same "$a" "$b" || fail "the position moves before Play"

press_play
sleep 2.2; c="$(shot c)"; sleep 1.1; d="$(shot d)"
same "$a" "$c" && fail "Play did not move the position"
same "$c" "$d" && fail "the position stood still while playing"
echo "ok: Play moves the position"
[ -n "$shots" ] && python3 "$image" png "$d" "$shots/standalone-playing.png"

press_play
sleep 0.5; e="$(shot e)"; sleep 1.1; f="$(shot f)"
same "$e" "$f" || fail "Stop did not hold the position"
echo "ok: Stop holds the position"
stop_app

settings 2
jack_transport <<<"stop" >/dev/null 2>&1 || true
start_app
g="$(shot g)"
echo "play" | jack_transport >/dev/null 2>&1
sleep 2.2; h="$(shot h)"; sleep 1.1; i="$(shot i)"
same "$g" "$h" && fail "JACK's transport did not start the Standalone"
same "$h" "$i" && fail "the position stood still while JACK's transport rolled"
echo "ok: the Standalone follows JACK's transport"
echo "stop" | jack_transport >/dev/null 2>&1
sleep 0.5; j="$(shot j)"; sleep 1.1; k="$(shot k)"
same "$j" "$k" || fail "JACK's transport stopped, the position did not"
echo "ok: JACK's stop stops it"

# While JACK rules, the strip's Play/Stop starts and stops JACK's transport itself.
press_play
sleep 1.2; l="$(shot l)"; sleep 1.1; m="$(shot m)"
same "$l" "$m" && fail "the strip's Play did not roll JACK's transport"
press_play
sleep 0.5; o="$(shot o)"; sleep 1.1; p="$(shot p)"
same "$o" "$p" || fail "the strip's Stop did not stop JACK's transport"
echo "ok: the strip starts and stops JACK's transport"
stop_app
echo "PASS"
