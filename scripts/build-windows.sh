#!/usr/bin/env bash
# Cross-builds the Windows VST2 and CLAP plug-ins, 64-bit and 32-bit, from the same sources as the
# Linux build, with Debian's MinGW-w64 compilers. Run from anywhere after scripts/setup.sh; as root it
# installs whatever Debian packages it is missing.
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
mkdir -p "$B"
B=$(cd "$B" && pwd)
JOBS=${TZ_JOBS:-$(nproc)}
OUT=$B/out
LOGS=$B/logs
mkdir -p "$OUT" "$LOGS"

PRODUCT="TZ-Orvane_free"
TARGETS=(x86_64 i686)

# ccache keys on absolute paths unless they are made relative to a base: with this, a fresh clone
# in another folder (as CI makes) still hits the cache.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1

start_time=$(date +%s)
step() { printf '\n== [%4ds] %s\n' "$(( $(date +%s) - start_time ))" "$*"; }
die()  { echo "build-windows: $*" >&2; exit 1; }

triplet_of()   { echo "$1-w64-mingw32"; }
toolchain_of() { echo "$ROOT/cmake/toolchains/mingw-w64-$1.cmake"; }
dll_name_of()  { if [ "$1" = x86_64 ]; then echo "$PRODUCT(x64).dll"; else echo "$PRODUCT.dll"; fi; }
clap_name_of() { if [ "$1" = x86_64 ]; then echo "$PRODUCT(x64).clap"; else echo "$PRODUCT.clap"; fi; }

#==================================================================================================
# Packages
#==================================================================================================
PACKAGES=(
    cmake ninja-build ccache patch dpkg-dev
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    juce-modules-source fonts-roboto-unhinted googletest fst-dev
    wine64 xvfb xauth
)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    [ "$(id -u)" -eq 0 ] || die "missing Debian packages (install them as root): ${missing[*]}"
    step "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

#==================================================================================================
# Source packages of libpng and libjpeg-turbo
#
# Debian's JUCE is built without its bundled zlib, libpng and libjpeg, so the Windows builds link
# static builds of Debian's own sources. They are fetched with apt-get source through a private apt
# configuration; its deb-src entries are derived from this machine's own apt sources (the entries
# for this Debian release), so the machine's apt set-up is left alone and no archive address is
# written down anywhere.
#==================================================================================================
APT_DIR=$B/apt
SRC_DIR=$B/sources
SOURCE_PACKAGES=(libpng1.6 libjpeg-turbo)

write_private_apt_sources() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"

    rm -rf "$APT_DIR/sources.list.d"
    mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
    : > "$APT_DIR/sources.list"

    # deb822 files: every enabled stanza of type deb whose suites belong to this release.
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk -v rel="$codename" '
            BEGIN { RS = ""; ORS = "\n\n" }
            {
                n = split($0, lines, "\n"); out = ""; isDeb = 0; ours = 0; enabled = 1
                for (i = 1; i <= n; ++i) {
                    line = lines[i]
                    if (line ~ /^[ \t]*#/) continue
                    if (line ~ /^Types:/) { isDeb = (line ~ /[ \t]deb([ \t]|$)/); line = "Types: deb-src" }
                    if (line ~ /^Suites:/) {
                        m = split(line, w, /[ \t]+/)
                        for (j = 2; j <= m; ++j) if (w[j] == rel || index(w[j], rel "-") == 1) ours = 1
                    }
                    if (line ~ /^Enabled:[ \t]*[Nn]o/) enabled = 0
                    out = out line "\n"
                }
                if (isDeb && ours && enabled) printf "%s\n", out
            }' "$f" > "$APT_DIR/sources.list.d/$(basename "$f")"
    done

    # One-line files: "deb [options] uri suite components" for this release become deb-src.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        awk -v rel="$codename" '
            $1 == "deb" {
                i = 2
                if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) ++i; ++i }
                suite = $(i + 1)
                if (suite == rel || index(suite, rel "-") == 1) { $1 = "deb-src"; print }
            }' "$f" >> "$APT_DIR/sources.list"
    done

    grep -qs . "$APT_DIR/sources.list" "$APT_DIR"/sources.list.d/* \
        || die "found no apt source for Debian $codename to derive deb-src entries from"
}

private_apt() {
    local tool=$1; shift
    "$tool" \
        -o Dir::Etc::SourceList="$APT_DIR/sources.list" \
        -o Dir::Etc::SourceParts="$APT_DIR/sources.list.d" \
        -o Dir::State::Lists="$APT_DIR/lists" \
        -o Dir::Cache="$APT_DIR/cache" \
        -o APT::Sandbox::User=root \
        "$@"
}

fetch_sources() {
    local stamp=$SRC_DIR/.fetched
    if [ -f "$stamp" ]; then
        return 0
    fi
    step "Fetching the Debian sources of ${SOURCE_PACKAGES[*]}"
    write_private_apt_sources
    private_apt apt-get update -qq > "$LOGS/apt-update.log" 2>&1 \
        || { cat "$LOGS/apt-update.log" >&2; die "apt-get update with the derived deb-src entries failed"; }

    rm -rf "$SRC_DIR"
    mkdir -p "$SRC_DIR"
    : > "$LOGS/apt-source.log"
    local pkg version fetched
    for pkg in "${SOURCE_PACKAGES[@]}"; do
        # Newest first; an archive that lists a version but cannot serve all of its files (seen
        # with security updates) falls back to the next one.
        fetched=
        for version in $(private_apt apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u | sort -rV); do
            if (cd "$SRC_DIR" && private_apt apt-get source -q "$pkg=$version") >> "$LOGS/apt-source.log" 2>&1; then
                fetched=$version
                break
            fi
            rm -rf "${SRC_DIR:?}"/"$pkg"[-_]*
        done
        [ -n "$fetched" ] || { cat "$LOGS/apt-source.log" >&2; die "apt-get source $pkg failed"; }
        echo "  $pkg $fetched"
    done
    date > "$stamp"
}

source_dir_of() {
    local d
    d=$(find "$SRC_DIR" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1)
    [ -n "$d" ] || die "no unpacked source of $1 in $SRC_DIR"
    echo "$d"
}

#==================================================================================================
# Static libpng and libjpeg-turbo per target, installed into build-windows/<target>/deps
#==================================================================================================
# Bump when the way the libraries are built or installed changes, so cached builds are redone.
DEPS_RECIPE=deps-1

build_deps() {
    local arch=$1 triplet prefix stamp png_src jpeg_src key
    triplet=$(triplet_of "$arch")
    prefix=$B/$arch/deps
    stamp=$prefix/.built
    png_src=$(source_dir_of libpng1.6)
    jpeg_src=$(source_dir_of libjpeg-turbo)
    key="$DEPS_RECIPE $(basename "$png_src") $(basename "$jpeg_src") $(cat "$ROOT"/cmake/toolchains/*.cmake | sha1sum | cut -c1-12)"

    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
        return 0
    fi
    step "Building static libpng and libjpeg-turbo for $triplet"
    rm -rf "$prefix" "$B/$arch/deps-build"

    local common=(
        -G Ninja
        -DCMAKE_TOOLCHAIN_FILE="$(toolchain_of "$arch")"
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_C_COMPILER_LAUNCHER=ccache
    )

    cmake -S "$png_src" -B "$B/$arch/deps-build/png" "${common[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DZLIB_INCLUDE_DIR="/usr/$triplet/include" -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" \
        > "$LOGS/png-$arch.log" 2>&1 \
        && cmake --build "$B/$arch/deps-build/png" -j"$JOBS" --target install >> "$LOGS/png-$arch.log" 2>&1 \
        || { tail -n 40 "$LOGS/png-$arch.log" >&2; die "libpng build failed for $triplet"; }

    # No SIMD: it needs nasm, and image decoding is nowhere near the audio path. Only the static
    # library is built (not the command-line tools); its headers are installed by hand.
    local jpeg_build=$B/$arch/deps-build/jpeg
    cmake -S "$jpeg_src" -B "$jpeg_build" "${common[@]}" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        > "$LOGS/jpeg-$arch.log" 2>&1 \
        && cmake --build "$jpeg_build" -j"$JOBS" --target jpeg-static >> "$LOGS/jpeg-$arch.log" 2>&1 \
        || { tail -n 40 "$LOGS/jpeg-$arch.log" >&2; die "libjpeg-turbo build failed for $triplet"; }
    cp "$jpeg_build/libjpeg.a" "$prefix/lib/"
    cp "$jpeg_build/jconfig.h" "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$prefix/include/"
    # JUCE reads libjpeg with JPEG_INTERNALS, which pulls in the private jpegint.h.
    cp "$jpeg_src/jpegint.h" "$prefix/include/"

    # jconfig.h for Windows typedefs boolean as unsigned char unless <rpcndr.h> was read first.
    # JUCE includes jpeglib.h inside a namespace after <windows.h>, so the typedef would be skipped
    # there; the library itself was compiled with unsigned char, so make the typedef unconditional.
    python3 - "$prefix/include/jconfig.h" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
fixed, n = re.subn(r'#ifndef __RPCNDR_H__[^\n]*\ntypedef unsigned char boolean;\n#endif',
                   'typedef unsigned char boolean;', text)
if n != 1:
    sys.exit("jconfig.h: the Windows boolean typedef was not found where expected")
open(path, "w").write(fixed)
PY

    echo "$key" > "$stamp"
}

#==================================================================================================
# A build-time copy of JUCE with the one change 32-bit MinGW needs
#
# The system's modules and CMake package are never changed: the copy lives in the build folder,
# with a CMake package that points at it and accepts 32-bit targets (Debian's package version file
# refuses any word size but the one JUCE was packaged for).
#==================================================================================================
JUCE_SYS_MODULES=/usr/share/juce/modules
JUCE_SYS_CMAKE=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5
JUCE_COPY=$B/juce
JUCE_PATCH=$ROOT/cmake/windows/juce-7.0.5-mingw32-uuidof.patch
# Bump when the way the copy is made changes.
JUCE_RECIPE=juce-1

prepare_juce() {
    local key stamp=$JUCE_COPY/.prepared
    key="$JUCE_RECIPE $(dpkg-query -W -f='${Version}' juce-modules-source) $(sha1sum < "$JUCE_PATCH" | cut -c1-12)"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
        return 0
    fi
    step "Copying JUCE's modules and CMake package into $JUCE_COPY"
    [ -d "$JUCE_SYS_CMAKE" ] || die "JUCE's CMake package is not at $JUCE_SYS_CMAKE"
    rm -rf "$JUCE_COPY"
    mkdir -p "$JUCE_COPY/cmake"
    cp -a "$JUCE_SYS_MODULES" "$JUCE_COPY/modules"
    patch -d "$JUCE_COPY/modules" -p1 --forward --quiet < "$JUCE_PATCH" || die "the JUCE patch did not apply"

    cp -a "$JUCE_SYS_CMAKE" "$JUCE_COPY/cmake/JUCE-7.0.5"
    local cfg=$JUCE_COPY/cmake/JUCE-7.0.5
    sed -i "s|$JUCE_SYS_MODULES|$JUCE_COPY/modules|g; s|$JUCE_SYS_CMAKE|$cfg|g" "$cfg/JUCEConfig.cmake"
    grep -q "$JUCE_COPY/modules" "$cfg/JUCEConfig.cmake" || die "JUCEConfig.cmake: modules path not replaced"
    # The version file's early return for packages without an architecture check.
    grep -q '^if("FALSE")$' "$cfg/JUCEConfigVersion.cmake" || die "JUCEConfigVersion.cmake: unexpected layout"
    sed -i 's/^if("FALSE")$/if(TRUE)/' "$cfg/JUCEConfigVersion.cmake"

    echo "$key" > "$stamp"
}

#==================================================================================================
# The plug-in
#==================================================================================================
build_plugin() {
    local arch=$1 triplet prefix dir
    triplet=$(triplet_of "$arch")
    prefix=$B/$arch/deps
    dir=$B/$arch/plugin
    step "Building the $arch plug-in"

    cmake -S "$ROOT" -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$(toolchain_of "$arch")" \
        -DCMAKE_BUILD_TYPE=Release \
        -DJUCE_DIR="$JUCE_COPY/cmake/JUCE-7.0.5" \
        -DTZ_PLUGIN_FORMATS_ONLY_VST=ON \
        -DTZ_BUILD_TESTS=OFF -DTZ_BUILD_TOOLS=OFF -DTZ_BUILD_BENCHMARKS=OFF \
        -DCMAKE_PROJECT_INCLUDE="$ROOT/cmake/windows/TzWindowsImageLibs.cmake" \
        -DTZ_WINDOWS_DEPS_PREFIX="$prefix" \
        > "$LOGS/plugin-$arch-configure.log" 2>&1 \
        || { tail -n 60 "$LOGS/plugin-$arch-configure.log" >&2; die "configuring the $arch plug-in failed"; }
    cmake --build "$dir" -j"$JOBS" --target TzOrvane_VST TzOrvane_CLAP > "$LOGS/plugin-$arch-build.log" 2>&1 \
        || { grep -B2 -A12 -m5 "error" "$LOGS/plugin-$arch-build.log" >&2 || tail -n 60 "$LOGS/plugin-$arch-build.log" >&2; die "building the $arch plug-in failed"; }

    local built
    built=$(find "$dir/TzOrvane_artefacts" -path "*/VST/*.dll" | head -n 1)
    [ -n "$built" ] || die "the $arch build made no DLL"
    "$triplet-strip" --strip-all -o "$OUT/$(dll_name_of "$arch")" "$built"

    built=$(find "$dir/TzOrvane_artefacts" -path "*/CLAP/*.clap" | head -n 1)
    [ -n "$built" ] || die "the $arch build made no CLAP plug-in"
    "$triplet-strip" --strip-all -o "$OUT/$(clap_name_of "$arch")" "$built"
}

#==================================================================================================
# The Windows test host (the Linux host test and the ABI test, cross-compiled, plus Windows checks)
#==================================================================================================
build_test_host() {
    local arch=$1
    local dir=$B/$arch/host
    step "Building the $arch test host"
    cmake -S "$ROOT/tests/windows" -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$(toolchain_of "$arch")" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        > "$LOGS/host-$arch-configure.log" 2>&1 \
        || { tail -n 60 "$LOGS/host-$arch-configure.log" >&2; die "configuring the $arch test host failed"; }
    cmake --build "$dir" -j"$JOBS" > "$LOGS/host-$arch-build.log" 2>&1 \
        || { grep -B2 -A12 -m5 "error" "$LOGS/host-$arch-build.log" >&2 || tail -n 60 "$LOGS/host-$arch-build.log" >&2; die "building the $arch test host failed"; }
}

#==================================================================================================
# What the PE files say: machine type, the entry point export, imports, stripped
#==================================================================================================
# Windows' own DLLs (lower case). Anything else, such as libstdc++-6.dll, libgcc_s_*.dll,
# libwinpthread-1.dll or a zlib/libpng DLL, would not be on a user's machine.
SYSTEM_DLLS=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
 comdlg32.dll comctl32.dll imm32.dll shlwapi.dll rpcrt4.dll winmm.dll version.dll wininet.dll ws2_32.dll
 wsock32.dll msvcrt.dll dwmapi.dll d2d1.dll dwrite.dll dxgi.dll d3d11.dll opengl32.dll uxtheme.dll
 setupapi.dll iphlpapi.dll netapi32.dll crypt32.dll bcrypt.dll dbghelp.dll psapi.dll userenv.dll "

check_pe() {
    local arch=$1 file=$2 want_machine want_format failures=0
    if [ "$arch" = x86_64 ]; then want_machine=8664; want_format=pei-x86-64; else want_machine=014c; want_format=pei-i386; fi
    local objdump
    objdump=$(triplet_of "$arch")-objdump
    local headers
    headers=$("$objdump" -p "$file")

    local format pe_offset raw
    format=$("$objdump" -f "$file" | sed -n 's/.*file format \(.*\)$/\1/p')
    # The COFF machine field itself: two bytes after the "PE\0\0" signature, whose offset is at 0x3c.
    pe_offset=$(od -An -tu4 -j60 -N4 "$file" | tr -d ' ')
    raw=$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$file" | tr -d ' ')
    printf '  %-28s format %s, machine 0x%s\n' "$(basename "$file")" "$format" "$raw"
    [ "$format" = "$want_format" ] || { echo "  FAIL: file format $format, expected $want_format"; failures=1; }
    [ "$raw" = "$want_machine" ] || { echo "  FAIL: machine 0x$raw, expected 0x$want_machine"; failures=1; }

    if [[ "$file" == *.dll || "$file" == *.clap ]]; then
        # The export table lists "[ordinal] name" rows after "[Ordinal/Name Pointer] Table".
        local exports
        exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[ \t]*\[/ { print $NF } on && /^[ \t]*$/ { on = 0 }' <<< "$headers")
        echo "  exports: $(echo $exports)"
        if [[ "$file" == *.clap ]]; then
            # A CLAP plug-in is found through clap_entry alone.
            [ "$(echo $exports)" = clap_entry ] || { echo "  FAIL: exports other than clap_entry alone"; failures=1; }
        else
            grep -qx VSTPluginMain <<< "$exports" || { echo "  FAIL: VSTPluginMain is not exported"; failures=1; }
        fi

        local symbols debug
        symbols=$("$objdump" -t "$file" | grep -c '^\[' || true)
        debug=$("$objdump" -h "$file" | grep -c '\.debug' || true)
        echo "  symbols: $symbols, debug sections: $debug"
        [ "$symbols" -eq 0 ] && [ "$debug" -eq 0 ] || { echo "  FAIL: not stripped"; failures=1; }
    fi

    local dll imports=() system
    system=" $(echo $SYSTEM_DLLS) "
    while read -r dll; do
        imports+=("$dll")
        if [[ "$system" != *" ${dll,,} "* ]]; then
            echo "  FAIL: imports $dll, which is not a Windows system DLL"
            failures=1
        fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$headers")
    echo "  imports: ${imports[*]}"
    [ ${#imports[@]} -gt 0 ] || { echo "  FAIL: no import table found"; failures=1; }

    return $failures
}

# The fonts the editor draws with are compiled in: every file juceaide was given must be in the DLL
# byte for byte (stripping must not have lost them either).
check_fonts() {
    local arch=$1 dll=$2
    local list=$B/$arch/plugin/juce_binarydata_TzOrvaneFonts/JuceLibraryCode/input_file_list
    [ -f "$list" ] || { echo "  FAIL: no font list at $list"; return 1; }
    python3 - "$dll" "$list" <<'PY'
import sys
dll = open(sys.argv[1], "rb").read()
fonts = [line for line in open(sys.argv[2]).read().splitlines() if line.strip()]
missing = [f for f in fonts if dll.find(open(f, "rb").read()) < 0]
print(f"  {len(fonts) - len(missing)} of {len(fonts)} font files embedded byte for byte")
for f in missing:
    print("  FAIL: not embedded:", f)
sys.exit(1 if missing or not fonts else 0)
PY
}

#==================================================================================================
# Wine (64-bit only: these machines cannot execute 32-bit code at all)
#==================================================================================================
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$B/wine
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs them and there is no network to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="

windows_path() { echo "Z:${1//\//\\}"; }

wine_run() {
    local status=0
    "$WINE" "$@" || status=$?
    "$WINESERVER" -w
    return $status
}

prepare_wine() {
    [ -x "$WINE" ] || die "wine64 is not installed at $WINE"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        step "Creating the wine prefix in $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        DISPLAY= "$WINE" wineboot --init > "$LOGS/wineboot.log" 2>&1 || true
        "$WINESERVER" -w
        [ -f "$WINEPREFIX/system.reg" ] || { cat "$LOGS/wineboot.log" >&2; die "wineboot did not create the prefix"; }
    fi
}

PASSED=0
FAILED=0
# Runs one check and counts it; its output is shown as it comes.
check() {
    local name=$1; shift
    if "$@"; then
        PASSED=$((PASSED + 1)); echo "  ok: $name"
    else
        FAILED=$((FAILED + 1)); echo "  FAILED: $name"
    fi
}

run_editor_test() {
    # The wine server is waited for inside the X session, before Xvfb goes away under wine's windows.
    TZ_EDITOR_TESTS=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c '"$0" "$1" "$2" --gtest_filter=*Editor*; status=$?; "$3" -w; exit $status' \
        "$WINE" "$1" "$2" "$WINESERVER"
}

run_checks() {
    local arch exe

    step "Checking the PE files"
    for arch in "${TARGETS[@]}"; do
        check "$arch $(dll_name_of "$arch")" check_pe "$arch" "$OUT/$(dll_name_of "$arch")"
        check "$arch fonts in $(dll_name_of "$arch")" check_fonts "$arch" "$OUT/$(dll_name_of "$arch")"
        check "$arch $(clap_name_of "$arch")" check_pe "$arch" "$OUT/$(clap_name_of "$arch")"
        check "$arch fonts in $(clap_name_of "$arch")" check_fonts "$arch" "$OUT/$(clap_name_of "$arch")"
        for exe in "$B/$arch/host/"*.exe; do
            check "$arch $(basename "$exe")" check_pe "$arch" "$exe"
        done
    done

    prepare_wine
    local host=$B/x86_64/host dll
    dll=$(windows_path "$OUT/$(dll_name_of x86_64)")

    step "64-bit: VST 2.4 interface numbers of our headers against fst.h (wine, no display)"
    DISPLAY='' check "64-bit interface numbers" wine_run "$host/tz_vst2_abi_tests.exe"

    step "64-bit: the plug-in in the test host (wine, no display)"
    DISPLAY='' check "64-bit host test" wine_run "$host/tz_vst2_host_tests.exe" "$dll" --gtest_filter=-*Editor*

    step "64-bit: the editor in the test host (wine, Xvfb${TZ_EXPECT_EDITOR_SIZE:+, expecting $TZ_EXPECT_EDITOR_SIZE})"
    check "64-bit editor test" run_editor_test "$host/tz_vst2_host_tests.exe" "$dll"

    step "64-bit: the CLAP plug-in in the project's CLAP host (wine, no display)"
    DISPLAY='' check "64-bit CLAP host test" wine_run "$host/tz_clap_host_tests.exe" "$(windows_path "$OUT/$(clap_name_of x86_64)")"

    # 32-bit code cannot be executed on these machines (the kernel refuses it, so wine cannot
    # start a 32-bit process): the 32-bit DLL and test host are checked as files above only.
    echo
    echo "Not run: the 32-bit DLL, CLAP plug-in and test hosts (no 32-bit execution on this machine)"
    echo "windows: $PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
}

#==================================================================================================
ensure_packages
[ -f "$ROOT/node_modules/@expo-google-fonts/gloria-hallelujah/400Regular/GloriaHallelujah_400Regular.ttf" ] \
    || die "the embedded fonts are missing: run scripts/setup.sh (it runs npm install) first"

fetch_sources
prepare_juce
for arch in "${TARGETS[@]}"; do
    build_deps "$arch"
    build_plugin "$arch"
    build_test_host "$arch"
done

step "Built"
ls -l "$OUT"

if [ "$CHECK" -eq 1 ]; then
    if run_checks; then
        step "Windows checks passed"
    else
        step "Windows checks FAILED"
        exit 1
    fi
fi
step "Done"
