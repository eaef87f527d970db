#!/usr/bin/env bash
# Plays the VST2, VST3 and LV2 builds in headless Ardour (ardour7-lua, Dummy backend at ten times
# real time) and checks what each sent: ardour/session.lua plays, stops in a step, resumes,
# locates and loops; check_host_log.py compares the notes with the step grid.
#
#   run_ardour.sh VST2_SO VST3_BUNDLE LV2_BUNDLE LV2_URI
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 4 ] || { echo "usage: $0 VST2_SO VST3_BUNDLE LV2_BUNDLE LV2_URI" >&2; exit 2; }
VST2=$(realpath "$1"); VST3=$(realpath "$2"); LV2=$(realpath "$3"); URI=$4
ARDOUR_LIBS=/usr/lib/ardour7

command -v ardour7-lua > /dev/null || { echo "ardour7-lua not found (Debian package ardour)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A private home: Ardour's settings, plug-in caches and scripts stay in it, and only the build's
# plug-ins are in its search paths.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts"
cp "$HERE/ardour/tz_midi_tap.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
mkdir -p "$WORK/vst" "$WORK/vst3" "$WORK/lv2"
ln -s "$VST2" "$WORK/vst/"
ln -s "$VST3" "$WORK/vst3/"
ln -s "$LV2" "$WORK/lv2/"
export LXVST_PATH=$WORK/vst VST3_PATH=$WORK/vst3 LV2_PATH=$WORK/lv2

# ardour7-lua lists VST plug-ins only from the scan cache that Ardour's own scanners write.
LD_LIBRARY_PATH=$ARDOUR_LIBS "$ARDOUR_LIBS/ardour-vst-scanner" -q -f "$WORK/vst/$(basename "$VST2")"
LD_LIBRARY_PATH=$ARDOUR_LIBS "$ARDOUR_LIBS/ardour-vst3-scanner" -q -f "$WORK/vst3/$(basename "$VST3")"

# One session per format; the log of a session that fails its check is kept next to the test's
# working folder.
KEEP=${TZ_HOST_LOG_DIR:-$PWD}
status=0
for format in VST VST3 LV2; do
    case $format in
        VST|VST3) id="TZ-Orvane_free" ;;
        LV2)      id=$URI ;;
    esac
    log=$WORK/$format.log
    if ! timeout 120 ardour7-lua "$HERE/ardour/session.lua" "$format" "$id" "$WORK/session-$format" "$log" \
            > "$WORK/$format.out" 2>&1 || [ ! -s "$log" ]; then
        echo "FAIL: Ardour did not finish the $format session:"
        cat "$WORK/$format.out"
        status=1
    elif ! python3 "$HERE/check_host_log.py" "$log"; then
        cp "$log" "$KEEP/ardour-$format-failed.log"
        echo "(log kept as $KEEP/ardour-$format-failed.log)"
        status=1
    fi
done
exit $status
