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

# The strip's bar.beat display, inside the window's frame.
area() { echo "60 $((HEIGHT - 45)) 200 45"; }

settings 1
start_app
holds_still $(area) || fail "the position moves before Play"
a="$(shot a)"

press_play
changes_from "$a" $(area) >/dev/null || fail "Play did not move the position"
keeps_changing $(area) || fail "the position stood still while playing"
echo "ok: Play moves the position"
[ -n "$shots" ] && python3 "$image" png "$(shot d)" "$shots/standalone-playing.png"

press_play
holds_still $(area) || fail "Stop did not hold the position"
echo "ok: Stop holds the position"

# Help as a user meets it, at the editor's first size: resting the pointer on the Swing box shows
# its tooltip under the pointer; dragging the velocity range's upper bar shows its value in a
# bubble at the bar's left while the button is held.
xdotool mousemove --window "$window" 640 40; sleep 0.5
q="$(shot q)"
xdotool mousemove --window "$window" 787 376; sleep 0.2
xdotool mousemove --window "$window" 788 376
r="$(changes_from "$q" 470 352 270 18)" || fail "no tooltip on the Swing box"
echo "ok: a control shows its tooltip"
# The tooltip fades in: the picture is taken once it has stopped changing.
[ -n "$shots" ] && { sleep 1; python3 "$image" png "$(shot r)" "$shots/standalone-tooltip.png"; }

xdotool mousemove --window "$window" 640 40; sleep 0.5
s="$(shot s)"
xdotool mousemove --window "$window" 525 200; sleep 0.3
xdotool mousedown 1; sleep 0.2
for y in 192 184 176 168 160; do xdotool mousemove --window "$window" 525 "$y"; sleep 0.05; done
t="$(changes_from "$s" 465 150 42 30)" || { xdotool mouseup 1; fail "no value bubble while dragging a bar"; }
[ -n "$shots" ] && { sleep 0.5; python3 "$image" png "$(shot t)" "$shots/standalone-drag-bubble.png"; }
xdotool mouseup 1; sleep 0.3
echo "ok: a dragged bar shows its value"
stop_app

settings 2
transport stop
start_app
holds_still $(area) || fail "the position moves before JACK's transport rolls"
g="$(shot g)"
transport play
changes_from "$g" $(area) >/dev/null || fail "JACK's transport did not start the Standalone"
keeps_changing $(area) || fail "the position stood still while JACK's transport rolled"
echo "ok: the Standalone follows JACK's transport"
transport stop
holds_still $(area) || fail "JACK's transport stopped, the position did not"
echo "ok: JACK's stop stops it"

# While JACK rules, the strip's Play/Stop starts and stops JACK's transport itself.
l="$(shot l)"
press_play
changes_from "$l" $(area) >/dev/null || fail "the strip's Play did not roll JACK's transport"
keeps_changing $(area) || fail "the strip's Play did not keep JACK's transport rolling"
press_play
holds_still $(area) || fail "the strip's Stop did not stop JACK's transport"
echo "ok: the strip starts and stops JACK's transport"
stop_app
echo "PASS"
