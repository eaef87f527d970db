#!/usr/bin/env bash
# Runs every test of the project against the build made by scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j2
bash scripts/tsan.sh
bash scripts/fuzz.sh
TZ_EXPECT_EDITOR_SIZE=900x392 bash scripts/build-windows.sh --check
