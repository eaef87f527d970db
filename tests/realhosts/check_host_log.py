#!/usr/bin/env python3
"""Checks what the plug-in sent under a real host against the step grid.

The log comes from the host run (the Ardour MIDI tap or the JACK probe):
    host NAME FORMAT rate R tempo BPM tick TICK_SAMPLES
    cycle POSITION LENGTH ROLLING        one per process cycle, in order
    midi POSITION STATUS DATA1 DATA2     events of the cycle before, at their own position

Every 1/16 step of the default pattern sounds, so each step boundary the transport passes must
carry exactly one note-on, within the host's own rounding of the position it reports (half a
tick) plus 1.5 samples. Starting after a stop plays the step under the start position at once
(the clock starts again from the host's position), so a span's first sample carries a note-on
too. Loops and locates while rolling continue the grid from the new position. Every note-on
ends before the 128-note sweep that follows each stop, and nothing else comes out.
"""

import math
import sys

STEPS_PER_QUARTER = 4


def read_log(path):
    header = None
    cycles = []
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] == "host":
            header = dict(zip(f[3::2], f[4::2]))
            header["name"], header["format"] = f[1], f[2]
        elif f[0] == "cycle":
            cycles.append({"pos": int(f[1]), "n": int(f[2]), "rolling": f[3] == "1", "events": []})
        elif f[0] == "midi":
            if not cycles:
                raise SystemExit("midi event before the first cycle")
            c = cycles[-1]
            c["events"].append((int(f[1]) - c["pos"], int(f[2]), int(f[3]), int(f[4])))
    if header is None:
        raise SystemExit("no host line in the log")
    return header, cycles


def check(header, cycles):
    rate = float(header["rate"])
    tempo = float(header["tempo"])
    step = rate * 60.0 / tempo / STEPS_PER_QUARTER
    tolerance = float(header["tick"]) / 2.0 + 1.5
    errors = []

    # Each cycle as the host reported it to the log is what it told the plug-in: the Ardour
    # session connects nothing, so its routes run with no latency and no pre-roll, and the JACK
    # probe is the timebase master itself.
    blocks = [(c["pos"], c["n"], c["rolling"], c["events"]) for c in cycles]

    # Virtual time: the played samples laid end to end. A jump while rolling (loop, locate)
    # joins its two sides; a stop leaves a gap no tolerance can bridge.
    expected = []      # virtual instants that must carry one note-on
    notes = []         # (virtual instant, real position) of every note-on
    sounding = {}      # note -> note-ons not yet ended
    spans = 0
    virtual = 0.0
    last_end = None    # real end of the previous moving block, None when stopped
    stopped_blocks = 0

    for pos, n, moving, events in blocks:
        base = None
        if moving and pos + n > 0:
            start = max(pos, 0)   # positions before the session's start do not play
            if last_end is None:
                spans += 1
                virtual += 10 * step
                if abs(start / step - round(start / step)) * step > tolerance:
                    expected.append(virtual)
            k = math.ceil(start / step)
            while k * step < pos + n:
                expected.append(virtual + (k * step - start))
                k += 1
            base = virtual - start
            last_end = pos + n
            virtual += pos + n - start
            stopped_blocks = 0
        else:
            last_end = None
            stopped_blocks += 1

        offs = {}
        for off, status, d1, d2 in events:
            kind = status & 0xF0
            if status & 0x0F != 0 or kind not in (0x80, 0x90):
                errors.append(f"unexpected message {status:#x} {d1} {d2} at {pos + off}")
            elif kind == 0x90 and d2 > 0:
                if base is None:
                    errors.append(f"note-on {d1} while stopped at {pos + off}")
                else:
                    notes.append((base + pos + off, pos + off))
                    sounding[d1] = sounding.get(d1, 0) + 1
            else:
                offs[d1] = offs.get(d1, 0) + 1
                if sounding.get(d1, 0) > 0:
                    sounding[d1] -= 1

        if stopped_blocks == 1 and any(sounding.values()):
            errors.append(f"notes {[k for k, v in sounding.items() if v]} not ended in the first "
                          f"stopped block at {pos}")
            sounding = {}
        if stopped_blocks == 2 and spans and len(offs) != 128:
            errors.append(f"no 128-note sweep in the second stopped block at {pos}")
        if stopped_blocks > 2 and offs:
            errors.append(f"note-offs in a later stopped block at {pos}")

    if last_end is not None:
        errors.append("the log ends while the transport rolls")

    # Pair expected instants with note-ons in time order.
    expected.sort()
    notes.sort()
    worst = 0.0
    i = j = 0
    missed, extra = [], []
    while i < len(expected) or j < len(notes):
        if j == len(notes) or (i < len(expected) and expected[i] < notes[j][0] - tolerance):
            missed.append(expected[i])
            i += 1
        elif i == len(expected) or notes[j][0] < expected[i] - tolerance:
            extra.append(notes[j][1])
            j += 1
        else:
            worst = max(worst, abs(notes[j][0] - expected[i]))
            i += 1
            j += 1
    if missed:
        errors.append(f"{len(missed)} steps without a note-on")
    if extra:
        errors.append(f"{len(extra)} note-ons off the grid or doubled, at {extra[:8]}")

    print(f"{header['name']} {header['format']}: {len(notes)} note-ons, {len(expected)} steps, "
          f"{spans} spans, largest distance {worst:.2f} samples (allowed {tolerance:.2f})")
    return errors


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: check_host_log.py LOG")
    header, cycles = read_log(sys.argv[1])
    errors = check(header, cycles)
    for e in errors:
        print("FAIL:", e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
