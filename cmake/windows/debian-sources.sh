#!/usr/bin/env bash
# Fetches and unpacks the Debian source packages named after FOLDER into FOLDER/sources, once (a
# later run finds FOLDER/sources/.fetched and does nothing). Run by cmake/windows/CMakeLists.txt.
#
#   bash cmake/windows/debian-sources.sh FOLDER PACKAGE...
#
# apt-get source runs with a private apt configuration in FOLDER/apt whose deb-src entries are
# derived from this machine's own apt sources (the entries for this Debian release): the machine's
# apt set-up is left alone and no archive address is written down anywhere.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 FOLDER PACKAGE..." >&2; exit 2; }
mkdir -p "$1"
FOLDER=$(cd "$1" && pwd)
shift
SRC_DIR=$FOLDER/sources
APT_DIR=$FOLDER/apt
[ -f "$SRC_DIR/.fetched" ] && exit 0
die() { echo "debian-sources: $*" >&2; exit 1; }
echo "Fetching the Debian sources of $*"

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"

rm -rf "$APT_DIR"
mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
: > "$APT_DIR/sources.list"

# deb822 files: every enabled stanza of type deb whose suites belong to this release.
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

private_apt apt-get update -qq > "$APT_DIR/update.log" 2>&1 \
    || { cat "$APT_DIR/update.log" >&2; die "apt-get update with the derived deb-src entries failed"; }

rm -rf "$SRC_DIR"
mkdir -p "$SRC_DIR"
: > "$APT_DIR/source.log"
for pkg in "$@"; do
    # Newest first; an archive that lists a version but cannot serve all of its files (seen with
    # security updates) falls back to the next one.
    fetched=
    for version in $(private_apt apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u | sort -rV); do
        if (cd "$SRC_DIR" && private_apt apt-get source -q "$pkg=$version") >> "$APT_DIR/source.log" 2>&1; then
            fetched=$version
            break
        fi
        rm -rf "${SRC_DIR:?}"/"$pkg"[-_]*
    done
    [ -n "$fetched" ] || { cat "$APT_DIR/source.log" >&2; die "apt-get source $pkg failed"; }
    echo "  $pkg $fetched"
done
date > "$SRC_DIR/.fetched"
