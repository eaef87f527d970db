# Sourced by the Standalone's live tests: a private X display and JACK dummy server, the
# Standalone's settings file, and the Standalone started, pressed and stopped.
#   live_session_begin SERVER_NAME      after setting $app; makes $work, exports HOME and DISPLAY
#   settings SOURCE [ATTRIBUTES]         the settings file: transport source, extra DEVICESETUP attributes
#   start_app [VAR=VALUE ...]            starts $app with these in its environment only; sets $window
#   press_play (point_at_play, then a click) / stop_app / transport play|stop / fail MESSAGE
#   shot NAME / changes_from SHOT X Y W H / keeps_changing X Y W H / holds_still X Y W H
# Everything started is ended when the sourcing script exits.

pids=()
app_pid=""
window=""

cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}

# What the Standalone printed goes with every failure: a fault on a busy machine may not come back.
fail()
{
    echo "FAIL: $*" >&2
    if [ -n "${work:-}" ] && [ -s "$work/app.log" ]; then
        echo "--- the Standalone's output:" >&2
        tail -n 40 "$work/app.log" >&2
    fi
    exit 1
}

# A fixed server name per test: JACK's shared registry holds eight servers and frees a dead
# server's slot only for a new server of the same name, so a test server that was killed must not
# leave a slot behind.
live_session_begin()
{
    local server="$1"
    work="$(mktemp -d)"
    trap cleanup EXIT
    # A command that fails unchecked ends the test (set -e): it says which one.
    trap 'echo "FAIL: \"$BASH_COMMAND\" failed (line $LINENO of ${BASH_SOURCE[0]##*/})" >&2' ERR
    export HOME="$work/home" JACK_DEFAULT_SERVER="$server" DISPLAY=":$((200 + $$ % 600))"
    mkdir -p "$HOME/.config"

    Xvfb "$DISPLAY" -screen 0 1400x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    # Synchronous mode with a generous client timeout: the server waits for every client in every
    # cycle, so a Standalone that a busy machine wakes late makes a late cycle rather than losing
    # one (in the default asynchronous mode the server goes on without it and its transport falls
    # behind by the cycles it missed).
    jackd -S -t 5000 -n "$server" -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 300); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
    jack_lsp >/dev/null 2>&1 || fail "no JACK server"
}

# The Standalone's own settings: JACK as the audio device, and which clock the strip follows.
settings()
{
    cat >"$HOME/.config/TZ-Orvane_free.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="1024" ${2:-}/>
  </VALUE>
  <VALUE name="transportSource" val="$1"/>
  <VALUE name="transportTempo" val="120.0"/>
</PROPERTIES>
XML
}

start_app()
{
    env "$@" "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    window=""
    for _ in $(seq 600); do
        window="$(xdotool search --name '^TZ-Orvane_free$' 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no Standalone window"
    for _ in $(seq 300); do
        jack_lsp 2>/dev/null | grep -q "TZ-Orvane_free" && break
        sleep 0.1
    done
    jack_lsp | grep -q "TZ-Orvane_free" || fail "the Standalone did not join the JACK server"
    # The window settles to its final size once the editor is in it.
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Quits the Standalone as Ctrl+C does (JUCE quits the application: the window closes, the JACK
# client leaves the server) and waits until the server no longer lists it. A killed client would
# hold a synchronous server in every cycle until its timeout, and the next Standalone would find
# its name taken.
stop_app()
{
    kill -INT "$app_pid" 2>/dev/null || true
    local waited=0
    while kill -0 "$app_pid" 2>/dev/null && [ $waited -lt $((patience * 10)) ]; do
        sleep 0.1; waited=$((waited + 1))
    done
    kill -0 "$app_pid" 2>/dev/null && { kill -9 "$app_pid"; fail "the Standalone did not quit within $patience s"; }
    wait "$app_pid" 2>/dev/null || true
    for _ in $(seq $((patience * 10))); do
        jack_lsp 2>/dev/null | grep -q "TZ-Orvane_free" || return 0
        sleep 0.1
    done
    fail "the Standalone's JACK ports stayed on the server after it quit"
}

# Plays or stops JACK's transport with jack_transport. On a busy machine its connection to the
# server can fail; it is tried again rather than ending the test without a word.
transport()
{
    for _ in 1 2 3 4 5; do
        echo "$1" | jack_transport >/dev/null 2>&1 && return 0
        sleep 1
    done
    fail "jack_transport could not $1 JACK's transport"
}

# A press of the strip's Play/Stop button; JUCE wants to see the pointer arrive first.
point_at_play()
{
    xdotool mousemove --window "$window" 40 $((HEIGHT - 20))
    sleep 0.3
}

press_play() { point_at_play; xdotool click 1; }

# A dump of the window, in a file of its own named after the name given; echoes its path. (Shots
# are taken inside command substitutions, so no counter of this shell could number them.)
shot()
{
    local file
    file="$(mktemp "$work/$1-XXXXXX.xwd")"
    xwd -silent -id "$window" -out "$file"
    echo "$file"
}

# What the window shows is waited for, not slept for: on a busy machine a repaint can come
# seconds late. Each check looks again until it holds or `patience` seconds have passed, so a
# slow machine takes longer but judges the same thing.
patience=20

# Echoes the first dump (taken every half second) whose area differs from SHOT's; fails when none
# does within the patience.
changes_from()
{
    local reference="$1"; shift
    local deadline=$((SECONDS + patience)) next
    while [ $SECONDS -lt $deadline ]; do
        next="$(shot change)"
        if ! python3 "$image" same "$reference" "$next" "$@"; then echo "$next"; return 0; fi
        sleep 0.5
    done
    return 1
}

# The area moves: a dump differs from the one before it, twice in a row.
keeps_changing()
{
    local first second
    first="$(shot moving)"
    second="$(changes_from "$first" "$@")" || return 1
    changes_from "$second" "$@" >/dev/null
}

# The area stands still: three dumps over more than two seconds are the same. A display that
# moves every beat cannot look still that long, however late its repaints come; one that is still
# catching up with a stop is waited for.
holds_still()
{
    local deadline=$((SECONDS + patience)) a b c
    while [ $SECONDS -lt $deadline ]; do
        a="$(shot still)"; sleep 1.1; b="$(shot still)"; sleep 1.1; c="$(shot still)"
        python3 "$image" same "$a" "$b" "$@" && python3 "$image" same "$b" "$c" "$@" && return 0
    done
    return 1
}
