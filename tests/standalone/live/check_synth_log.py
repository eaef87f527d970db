#!/usr/bin/env python3
"""Checks what the synth behind the fake ALSA sequencer received from the Standalone.

    check_synth_log.py LOG TEMPO RATE BLOCK MIN_STEPS
    check_synth_log.py --self-test

The log holds the fake sequencer's lines (SECONDS FRAME connect|noteon|noteoff|controller|event
...) and the test's own marks (SECONDS mark play|play-done|stop|stop-done, just before and just
after each click), SECONDS on CLOCK_MONOTONIC. FRAME is the JACK frame time at the start of the
process cycle that sent the event.

Timing is judged in JACK frames, not on the wall clock. The server runs in synchronous mode, so
it waits for the Standalone in every cycle however busy the machine is: the Standalone plays every
cycle, and its own transport counts the frames of those cycles. JUCE sends a block's MIDI at the
end of the block, so a note-on carries the frame at which its block began: the 1/16 step n at
frame P + n * STEP of the transport sends in the cycle floor((P + n * STEP) / BLOCK). Every 1/16
step of the default pattern sounds, so there must be one offset P for which every note-on of a
take lies in exactly that cycle: a missed or doubled step, a wrong tempo, a lost or repeated
block all break it. No late stretch is left out and no slack is allowed.

The wall clock only bounds what a person would notice (the first note after Play, the sweep after
Stop), with the patience a busy machine needs for a click to travel through X and JUCE's message
thread. Stop (a click on Stop, or quitting while playing) ends every sounding note, then sends the
128-note sweep once, in one block, and after that nothing comes.
"""

import sys

REACTION = 20.0        # seconds from a click to its first MIDI on a machine that may be very busy


def read_log(path):
    marks, connects, events = {}, [], []
    for line in open(path):
        f = line.split()
        if len(f) < 3:
            continue
        t = float(f[0])
        if f[1] == "mark":
            marks[f[2]] = t
            continue
        frame, kind, rest = int(f[1]), f[2], f[3:]
        if kind == "connect":
            connects.append((rest[0], rest[1]))
        else:
            events.append((t, frame, kind, [int(v) for v in rest]))
    return marks, connects, events


def judge_grid(frames, step, block):
    """Returns None when one transport offset puts every note-on in the cycle it came in, else
    (index of the first note-on that no offset explains, the cycle it came in, the one expected).
    FRAMES are the note-ons' cycle frames, STEP and BLOCK in frames."""
    first = frames[0]
    best = None
    # The offset of the first step inside its block decides every later cycle; try them all.
    for offset in range(block):
        for n, frame in enumerate(frames):
            expected = first + ((offset + n * step) // block) * block
            if frame != expected:
                if best is None or n > best[0]:
                    best = (n, frame, expected)
                break
        else:
            return None
    return best


def check(marks, connects, events, tempo, rate, block, min_steps):
    errors = []
    step = rate * 60.0 / tempo / 4.0
    if step != int(step):
        return [f"a step of {step} frames is not a whole number: pick another tempo or rate"]
    step, block = int(step), int(block)
    if any(m not in marks for m in ("play", "play-done", "stop", "stop-done")):
        return [f"the log lacks a mark of the clicks: {marks}"]
    play, stop = marks["play"], marks["stop"]

    if [dest for _, dest in connects] != ["128:0"]:
        errors.append(f"the Standalone's MIDI output is not connected to the synth alone: {connects}")

    for t, frame, kind, data in events:
        if kind not in ("noteon", "noteoff") or data[0] != 1:
            errors.append(f"unexpected {kind} {data} at {t:.3f}")
        elif t < play:
            errors.append(f"{kind} {data} before Play")
        elif frame < 0:
            errors.append(f"{kind} {data} without a JACK frame time (no JACK server for the fake?)")
            break

    # The sweep: 128 note-offs, notes 0 to 127 in order, the last thing the synth receives.
    sweep_at = None
    for i in range(len(events) - 127):
        run = events[i:i + 128]
        if all(k == "noteoff" and d[1] == n for n, (_, _, k, d) in enumerate(run)):
            if sweep_at is not None:
                errors.append(f"a second sweep at {run[0][0]:.3f}")
            else:
                sweep_at = i
    if sweep_at is None:
        errors.append("no 128-note sweep after Stop")
        sweep_at = len(events)
    else:
        t = events[sweep_at][0]
        if not stop <= t <= marks["stop-done"] + REACTION:
            errors.append(f"the sweep came {t - stop:.3f} s after Stop")
        if sweep_at + 128 != len(events):
            errors.append(f"{len(events) - sweep_at - 128} events after the sweep")
        if len({frame for _, frame, _, _ in events[sweep_at:sweep_at + 128]}) != 1:
            errors.append("the sweep is spread over more than one block")

    # Before the sweep, every note-on ends with a note-off of its own.
    sounding = {}
    ons = []
    for t, frame, kind, data in events[:sweep_at]:
        note, velocity = data[1], data[2]
        if kind == "noteon" and velocity > 0:
            ons.append((t, frame))
            sounding[note] = sounding.get(note, 0) + 1
        elif sounding.get(note, 0) > 0:
            sounding[note] -= 1
    left = sorted(n for n, c in sounding.items() if c)
    if left:
        errors.append(f"notes {left} still sounding when the sweep came")

    grid = "not judged"
    if len(ons) < min_steps:
        errors.append(f"only {len(ons)} note-ons while playing (at least {min_steps} wanted)")
    else:
        if ons[0][0] > marks["play-done"] + REACTION:
            errors.append(f"the first note-on came {ons[0][0] - play:.3f} s after Play")
        if ons[-1][0] > marks["stop-done"] + REACTION:
            errors.append(f"a note-on {ons[-1][0] - stop:.3f} s after Stop")
        off = judge_grid([frame for _, frame in ons], step, block)
        grid = "exact" if off is None else "broken"
        if off is not None:
            n, frame, expected = off
            errors.append(f"note-on {n} came in the cycle at frame {frame}, the grid of the note-ons "
                          f"before it wants {expected} ({(frame - expected) / rate * 1000:+.1f} ms)")
    first = (ons[0][0] - play) * 1000 if ons else float("nan")
    sweep = (events[sweep_at][0] - stop) * 1000 if sweep_at < len(events) else float("nan")
    print(f"{len(ons)} note-ons on the grid of {step}-frame steps in {block}-frame cycles: {grid}; "
          f"the first {first:.0f} ms after Play; sweep {sweep:.0f} ms after Stop")
    return errors


def self_test():
    """The grid judge on made-up takes: exact grids pass, every kind of slip fails."""
    step, block = 6000, 1024

    def take(offset, count, change=None):
        frames = [5 * block + ((offset + n * step) // block) * block for n in range(count)]
        if change:
            change(frames)
        return frames

    def shift_from(k, by):
        return lambda f: f.__setitem__(slice(k, None), [x + by for x in f[k:]])

    cases = [
        ("on the grid, step at the start of its block", take(0, 40), True),
        ("on the grid, step late in its block", take(1000, 40), True),
        ("a block lost from step 20 on", take(0, 40, shift_from(20, block)), False),
        ("a block played twice from step 20 on", take(0, 40, shift_from(20, -block)), False),
        ("a step missed at 12", take(0, 40, lambda f: f.__delitem__(12)), False),
        ("a step doubled at 12", take(0, 40, lambda f: f.insert(12, f[12])), False),
        ("a slightly fast tempo", [5 * block + ((n * 5990) // block) * block for n in range(40)], False),
        ("121 bpm", [5 * block + ((n * 5950) // block) * block for n in range(40)], False),
    ]
    failures = [name for name, frames, fits in cases if (judge_grid(frames, step, block) is None) != fits]
    for name in failures:
        print("self-test FAIL:", name)
    return not failures


def main():
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(0 if self_test() else 1)
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    errors = check(*read_log(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]))
    for e in errors:
        print("FAIL:", e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
