#!/usr/bin/env bash
# Cross-builds the Windows VST2 and CLAP plug-ins, 64-bit and 32-bit, from the same sources as the
# Linux build, with Debian's MinGW-w64 compilers. Run from anywhere after scripts/setup.sh; as root it
# installs whatever Debian packages it is missing. The build itself is the CMake project in
# cmake/windows, once per architecture; docs/BUILDING.md shows how to run it by hand.
#
#   bash scripts/build-windows.sh            build the plug-ins into build-windows/out/
#   bash scripts/build-windows.sh --check    build, then check them (the 64-bit ones under wine)
#
# Results in build-windows/out/:
#   TZ-Orvane_free(x64).dll   64-bit Windows VST 2.4 plug-in
#   TZ-Orvane_free.dll        32-bit Windows VST 2.4 plug-in
#   TZ-Orvane_free(x64).clap  64-bit Windows CLAP plug-in
#   TZ-Orvane_free.clap       32-bit Windows CLAP plug-in
#
# Environment: TZ_WINDOWS_BUILD_DIR (default build-windows), TZ_JOBS (default: number of cores),
# TZ_EXPECT_EDITOR_SIZE=WxH to also require that size from the editor check.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

CHECK=0
for arg in "$@"; do
    case "$arg" in
        --check) CHECK=1 ;;
        -h|--help) awk 'NR > 1 && /^#/ { print; next } NR > 1 { exit }' "$0"; exit 0 ;;
        *) echo "unknown argument: $arg" >&2; exit 2 ;;
    esac
done

B=${TZ_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
export CMAKE_BUILD_PARALLEL_LEVEL=${TZ_JOBS:-$(nproc)}
start_time=$(date +%s)
step() { printf '\n== [%4ds] %s\n' "$(( $(date +%s) - start_time ))" "$*"; }

PACKAGES=(
    cmake ninja-build ccache patch dpkg-dev
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    juce-modules-source fonts-roboto-unhinted googletest fst-dev
    wine64 xvfb xauth
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" -eq 0 ] || { echo "build-windows: missing Debian packages (install them as root): ${missing[*]}" >&2; exit 1; }
    step "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for arch in x86_64 i686; do
    step "Configuring the $arch build"
    cmake -S cmake/windows -B "$B/$arch" -G Ninja -DTZ_WINDOWS_ARCH="$arch"
    step "Building the $arch plug-ins and test hosts"
    cmake --build "$B/$arch"
done
step "Built"
ls -l "$B/out"
[ "$CHECK" -eq 1 ] || { step "Done"; exit 0; }

failed=()
for arch in x86_64 i686; do
    step "Checking the $arch build"
    ctest --test-dir "$B/$arch" --output-on-failure --verbose || failed+=("$arch")
done
echo
echo "Not run: the 32-bit DLL, CLAP plug-in and test hosts (no 32-bit execution on this machine)"
[ ${#failed[@]} -eq 0 ] || { step "Windows checks FAILED (${failed[*]})"; exit 1; }
step "Windows checks passed"
