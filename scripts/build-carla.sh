#!/usr/bin/env bash
# Builds Carla from third_party/carla, the plug-in host that tests/realhosts/run_carla.sh plays the
# CLAP build in, into a per-user cache keyed by its commit. A complete build is reused as it is,
# so a second run takes a moment; an interrupted or outdated one is built again, through ccache.
# Only Carla's backend is built (libcarla_standalone2.so and its Python API); nothing of it is
# linked into the plug-in.
#
#   build-carla.sh           builds when needed and prints the folder of the build
#   build-carla.sh --where   prints that folder, or fails saying how to make it
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)

COMMIT=12bc40f
TARBALL=$REPO/third_party/carla/carla-main-$COMMIT.tar.gz
DIR=${XDG_CACHE_HOME:-$HOME/.cache}/tz-carla/$COMMIT
# Carla's optional features that hosting a CLAP plug-in on JACK does not use are off, so every
# machine builds the same host from setup.sh's packages alone: OSC (liblo), sound fonts
# (fluidsynth), audio files (sndfile, ffmpeg), file-type detection (libmagic), JSFX, Ableton
# Link, the plug-in UIs' toolkit and the Pulse/SDL drivers. JACK is loaded at run time.
OPTIONS=(HAVE_LIBLO=false HAVE_FLUIDSYNTH=false HAVE_SNDFILE=false HAVE_FFMPEG=false
         HAVE_LIBMAGIC=false HAVE_LIBMAGICPKG=false HAVE_YSFX=false HAVE_HYLIA=false HAVE_DGL=false
         HAVE_PULSEAUDIO=false HAVE_SDL1=false HAVE_SDL2=false)
# What the build was made from; a build whose stamp says otherwise is not reused.
STAMP_TEXT="$(sha256sum < "$TARBALL" | cut -d' ' -f1) ${OPTIONS[*]}"
STAMP=$DIR/.tz-build-complete

complete() { [ -f "$DIR/bin/libcarla_standalone2.so" ] && [ "$(cat "$STAMP" 2> /dev/null)" = "$STAMP_TEXT" ]; }

if [ "${1:-}" = "--where" ]; then
    if ! complete; then
        echo "Carla is not built in $DIR: run scripts/setup.sh, or scripts/build-carla.sh alone" >&2
        exit 1
    fi
    echo "$DIR"
    exit 0
fi
[ $# -eq 0 ] || { echo "usage: $0 [--where]" >&2; exit 2; }

mkdir -p "$(dirname "$DIR")"
# Two set-ups at once on one machine build it once.
exec 9> "$DIR.lock"
flock 9

if ! complete; then
    rm -rf "$DIR"
    mkdir -p "$DIR"
    tar -xzf "$TARBALL" -C "$DIR" --strip-components=1
    compilers=()
    if command -v ccache > /dev/null; then
        compilers=(CC="ccache gcc" CXX="ccache g++")
        export CCACHE_BASEDIR=$DIR
    fi
    make -C "$DIR" backend -j"$(nproc)" "${compilers[@]}" "${OPTIONS[@]}" >&2
    echo "$STAMP_TEXT" > "$STAMP"
fi
echo "$DIR"
