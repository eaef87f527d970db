#!/usr/bin/env python3
"""Checks what the synth behind the fake ALSA sequencer received from the Standalone.

    check_synth_log.py LOG TEMPO RATE BLOCK MIN_STEPS

The log holds the fake sequencer's lines (SECONDS connect|noteon|noteoff|controller|event ...)
and the test's own marks (SECONDS mark play|play-done|stop|stop-done, just before and just after
each click), all on CLOCK_MONOTONIC.

JUCE's Standalone sends each block's MIDI when the block has been processed, so a note reaches
the device at the end of its block: on wall-clock time every note-on lies at most one block (plus
the scheduler's slack) after a single grid of 1/16 steps. Every 1/16 step of the default pattern
sounds, so a missed or doubled step, or a wrong tempo, moves every later note off that grid.

A busy machine wakes the audio thread late now and then; the server then runs the cycles it owes
back to back, and the notes of the stall arrive late and bunched together before the grid goes
on. Such a stretch is not judged: a run of late notes is left out when it closes bunched up (each
of its notes followed sooner than a step later) and an on-time note follows. A fault of the
plug-in moves notes off the grid without that catch-up (a missed or doubled step shifts all that
follows or all that came before by a step, a wrong tempo drifts), so it still fails; and at least
MIN_STEPS note-ons must be judged on time. Stop (a click
on Stop, or quitting while playing) ends every sounding note, then sends the 128-note sweep
once, and after that nothing comes.
"""

import sys

SLACK = 0.015          # seconds a busy machine may wake the audio thread late
REACTION = 2.0         # from a click to its first MIDI: the click's delivery through X, JUCE's
                       # message thread and the next blocks, on a machine that may be busy


def read_log(path):
    marks, connects, events = {}, [], []
    for line in open(path):
        f = line.split()
        if len(f) < 2:
            continue
        t, kind, rest = float(f[0]), f[1], f[2:]
        if kind == "mark":
            marks[rest[0]] = t
        elif kind == "connect":
            connects.append((rest[0], rest[1]))
        else:
            events.append((t, kind, [int(v) for v in rest]))
    return marks, connects, events


def judge_grid(ons, step, window):
    """Returns (note-ons judged on time, their spread, index of the first note-on that is off the
    grid outside a late stretch or None). The grid is placed by the earliest note-on, since a
    busy machine only ever delays."""
    lags = [t - k * step for k, t in enumerate(ons)]
    base = min(lags)
    on_time = [lag - base <= window for lag in lags]
    k = 0
    while k < len(ons):
        if on_time[k]:
            k += 1
            continue
        end = k
        while end < len(ons) and not on_time[end]:
            end += 1
        # A late stretch must come after the grid was found (a doubled first step looks like a
        # stall at the start) and close in a burst: towards the on-time note that follows it, or
        # among its own notes when the take ends in it.
        last = end if end < len(ons) else end - 1
        if k == 0 or any(ons[j + 1] - ons[j] >= step - window for j in range(k, last)):
            return sum(on_time), lags[k] - base, k
        k = end
    spread = max(lag for lag, ok in zip(lags, on_time) if ok) - base
    return sum(on_time), spread, None


def check(marks, connects, events, tempo, rate, block, min_steps):
    errors = []
    step = 60.0 / tempo / 4.0
    block_seconds = block / rate
    if any(m not in marks for m in ("play", "play-done", "stop", "stop-done")):
        return [f"the log lacks a mark of the clicks: {marks}"]
    play, stop = marks["play"], marks["stop"]

    if [dest for _, dest in connects] != ["128:0"]:
        errors.append(f"the Standalone's MIDI output is not connected to the synth alone: {connects}")

    for t, kind, data in events:
        if kind not in ("noteon", "noteoff") or data[0] != 1:
            errors.append(f"unexpected {kind} {data} at {t:.3f}")
        elif t < play:
            errors.append(f"{kind} {data} before Play")

    # The sweep: 128 note-offs, notes 0 to 127 in order, the last thing the synth receives.
    sweep_at = None
    for i in range(len(events) - 127):
        run = events[i:i + 128]
        if all(k == "noteoff" and d[1] == n for n, (_, k, d) in enumerate(run)):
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
        if events[sweep_at + 127][0] - t > block_seconds:
            errors.append("the sweep is spread over more than one block")

    # Before the sweep, every note-on ends with a note-off of its own.
    sounding = {}
    ons = []
    for t, kind, data in events[:sweep_at]:
        note, velocity = data[1], data[2]
        if kind == "noteon" and velocity > 0:
            ons.append(t)
            sounding[note] = sounding.get(note, 0) + 1
        elif sounding.get(note, 0) > 0:
            sounding[note] -= 1
    left = sorted(n for n, c in sounding.items() if c)
    if left:
        errors.append(f"notes {left} still sounding when the sweep came")

    spread, judged = 0.0, 0
    if len(ons) < min_steps:
        errors.append(f"only {len(ons)} note-ons while playing")
    else:
        if ons[0] > marks["play-done"] + REACTION:
            errors.append(f"the first note-on came {ons[0] - play:.3f} s after Play")
        if ons[-1] > marks["stop-done"] + REACTION:
            errors.append(f"a note-on {ons[-1] - stop:.3f} s after Stop")
        window = block_seconds + SLACK
        judged, spread, unjudged = judge_grid(ons, step, window)
        if unjudged is not None:
            errors.append(f"note-ons off the {step * 1000:.0f} ms grid from note-on {unjudged} on, by "
                          f"{spread * 1000:.1f} ms (allowed {window * 1000:.1f}), with no catch-up of a "
                          f"late stretch")
        elif judged < min_steps:
            errors.append(f"only {judged} note-ons on time (the rest in late stretches): too few to judge")
    first = (ons[0] - play) * 1000 if ons else float("nan")
    sweep = (events[sweep_at][0] - stop) * 1000 if sweep_at < len(events) else float("nan")
    print(f"{len(ons)} note-ons at {step * 1000:.0f} ms steps, the first {first:.0f} ms after Play; "
          f"{judged} judged, spread {spread * 1000:.1f} ms (allowed {(block_seconds + SLACK) * 1000:.1f}); "
          f"sweep {sweep:.0f} ms after Stop")
    return errors


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    errors = check(*read_log(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]))
    for e in errors:
        print("FAIL:", e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
