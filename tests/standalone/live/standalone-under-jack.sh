#!/bin/bash
# The Standalone on a JACK dummy server under Xvfb: Play moves the drawn position and Stop holds
# it; with the strip set to follow JACK, JACK's transport (driven by jack_transport) starts, moves
# and stops it, and the strip's Play/Stop starts and stops JACK's transport; a control shows its
# tooltip and a dragged bar its value. Pictures are compared as window dumps.
#   standalone-under-jack.sh <TZ-Orvane_free Standalone binary> [folder for the pictures]
set -euo pipefail

app="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
image="$here/xwdimage.py"
source "$here/live-session.sh"
live_session_begin tz-standalone-live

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

# Help as a user meets it, at the editor's first size: resting the pointer on the Swing box shows
# its tooltip under the pointer; dragging the velocity range's upper bar shows its value in a
# bubble at the bar's left while the button is held.
xdotool mousemove --window "$window" 640 40; sleep 0.5
q="$(shot q)"
xdotool mousemove --window "$window" 787 376; sleep 0.2
xdotool mousemove --window "$window" 788 376; sleep 2
r="$(shot r)"
python3 "$image" same "$q" "$r" 470 352 270 18 && fail "no tooltip on the Swing box"
echo "ok: a control shows its tooltip"
[ -n "$shots" ] && python3 "$image" png "$r" "$shots/standalone-tooltip.png"

xdotool mousemove --window "$window" 640 40; sleep 0.5
s="$(shot s)"
xdotool mousemove --window "$window" 525 200; sleep 0.3
xdotool mousedown 1; sleep 0.2
for y in 192 184 176 168 160; do xdotool mousemove --window "$window" 525 "$y"; sleep 0.05; done
sleep 0.5
t="$(shot t)"
xdotool mouseup 1; sleep 0.3
python3 "$image" same "$s" "$t" 465 150 42 30 && fail "no value bubble while dragging a bar"
echo "ok: a dragged bar shows its value"
[ -n "$shots" ] && python3 "$image" png "$t" "$shots/standalone-drag-bubble.png"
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
