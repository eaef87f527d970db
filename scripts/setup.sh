#!/usr/bin/env bash
# Installs everything the build, the tests and the tools need on a fresh Debian 12 machine, then
# builds every Linux format, the tests and the tools. Run as root from the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

start_time=$(date +%s)
step() { printf '\n== [%4ds] %s\n' "$(( $(date +%s) - start_time ))" "$*"; }

export DEBIAN_FRONTEND=noninteractive
step "Installing Debian packages"
apt-get update -qq
apt-get install -y -q --no-install-recommends \
    build-essential cmake ninja-build ccache pkg-config git \
    juce-modules-source juce-modules-source-data \
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev \
    libx11-dev libxrandr-dev libxinerama-dev libxext-dev libxcursor-dev libxcomposite-dev libxrender-dev \
    googletest libgtest-dev libbenchmark-dev valgrind \
    clang-14 libclang-rt-14-dev \
    fst-dev lilv-utils liblilv-dev python3 python3-mido libjsoncpp-dev \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev wine64 dpkg-dev patch \
    fonts-roboto-unhinted \
    xvfb xauth xdotool x11-apps \
    ardour jalv jackd2 qtractor

# Debian's npm conflicts with a Node.js installed from elsewhere; only a machine without npm
# gets Debian's.
if ! command -v npm > /dev/null 2>&1; then
    apt-get install -y -q --no-install-recommends nodejs npm
fi

# The handwriting font comes from the npm registry; no lock file is kept (see .npmrc).
step "npm install"
npm install --no-audit --no-fund --loglevel=error

# Paths inside the repository are hashed relative to it, so clones in other folders share ccache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
step "Configuring the Release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
step "Building every Linux format, the tests and the tools"
cmake --build build -j"$(nproc)"
# The CLAP build's real-host test plays it in Carla, built from third_party/carla into a per-user
# cache (reused when complete) from the packages above (build-essential, pkg-config, ccache,
# libx11-dev, libasound2-dev).
step "Building Carla, the test host for the CLAP build"
scripts/build-carla.sh > /dev/null
step "Set-up done"
