#!/bin/bash
# Draws the piano rolls docs/PRESETS.md shows (docs/roll-*.png): four bars of the default pattern and
# of a few factory presets, each rendered by tzorvane-render with a fixed seed and drawn with
# --picture. Run it again after changing the bank or the picture.
#
#   bash scripts/make-readme-pictures.sh [build folder]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target tzorvane-render
render="$build/tools/render/tzorvane-render"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# draw NAME [render options...]
draw() {
    local name=$1
    shift
    "$render" --seed 11 --bars 4 --out "$scratch/$name.mid" --picture "docs/roll-$name.png" "$@"
}

draw default
draw morning-dorian --preset "factory:Morning Dorian"
draw shuffle-sixteenths --preset "factory:Shuffle Sixteenths"
draw scattered-drops --preset "factory:Scattered Drops"
draw octave-leaper --preset "factory:Octave Leaper"
draw six-step-wheel --preset "factory:Six-Step Wheel"
draw four-chord-song --preset "factory:Four-Chord Song"
