#!/bin/bash
# Makes the factory bank (presets/factory: one .tzpreset file per preset and the index bank.txt)
# from its recipes in tools/factorybank/FactoryBankRecipes.cpp. Run it after changing a recipe;
# the plug-in compiles the files in at its next build.
#
#   bash scripts/make-factory-bank.sh [build folder]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target tzorvane-factory-bank
"$build/tools/factorybank/tzorvane-factory-bank" presets/factory
