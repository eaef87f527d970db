#!/usr/bin/env python3
"""Qtractor's own plug-in scanner (Debian's qtractor 0.9.31) on the CLAP build: what Qtractor lists
when it scans the file.

Usage: check_qtractor_scan.py <qtractor_plugin_scan> <TZ-Orvane_free.clap>

The scanner reads "CLAP:<file>" lines and answers one line per plug-in:
    CLAP|name|audio ins:outs|MIDI ins:outs|parameters:outputs|flags|file|index|unique id
"""

import subprocess
import sys


def main():
    scanner, plugin = sys.argv[1], sys.argv[2]
    run = subprocess.run([scanner], input=f"CLAP:{plugin}\n", capture_output=True, text=True, timeout=60)
    lines = [l for l in run.stdout.splitlines() if l.startswith("CLAP|")]
    if run.returncode != 0 or len(lines) != 1:
        sys.exit(f"scanner exit {run.returncode}, output:\n{run.stdout}\n{run.stderr}")
    fields = lines[0].split("|")
    want = {1: "TZ-Orvane_free", 2: "0:2", 3: "1:1", 4: "58:0"}
    errors = [f"field {i}: {fields[i]!r}, expected {w!r}" for i, w in want.items() if fields[i] != w]
    if "EXT" not in fields[5].split(","):
        errors.append(f"flags {fields[5]!r} lack EXT (the state extension)")
    for e in errors:
        print("FAIL:", e)
    if errors:
        sys.exit(1)
    print("qtractor_plugin_scan:", lines[0])


if __name__ == "__main__":
    main()
