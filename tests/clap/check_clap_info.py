#!/usr/bin/env python3
"""Runs clap-info, an independent CLAP scanner, on the built plug-in and checks what it reports.

Usage: check_clap_info.py <clap-info> <TZ-Orvane_free.clap>

clap-info loads the file, makes an instance, activates it (48 kHz, 32 to 4096 frames) and prints
the descriptor, the ports, every parameter and which extensions the plug-in offers, as JSON.
"""

import json
import subprocess
import sys

PARAMETER_NAMES = (
    ["Seq Type"]
    + [f"Hexa Pitch{i}" for i in range(7)]
    + [f"Hexa StepBehave{i}" for i in range(1, 6)]
    + [f"Hexa Step 0 Behave{i}" for i in range(1, 8)]
    + [f"Hexa KnobRange{i}" for i in range(1, 6)]
    + ["Hexa VeloRange1", "Hexa VeloRange2", "Hexa GateRange1", "Hexa GateRange2", "Hexa Prob",
       "Pattern Snapshot", "Chainer OnOff", "Chainer Size", "Chainer Speed"]
    + [f"Chainer Step{i}" for i in range(1, 17)]
    + ["MidiInput OnOff", "Midi Mute", "Global Oct", "Transpose", "Swing", "Root Note", "Note Scale",
       "Global Clock"]
)
assert len(PARAMETER_NAMES) == 58


def main():
    clap_info, plugin = sys.argv[1], sys.argv[2]
    run = subprocess.run([clap_info, plugin], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"clap-info failed ({run.returncode}):\n{run.stderr}\n{run.stdout}")
    report = json.loads(run.stdout)
    errors = []

    def expect(condition, message):
        if not condition:
            errors.append(message)

    expect(report.get("plugin_count") == 1, f"plugin count {report.get('plugin_count')}")
    plugin_report = report["plugins"][0]
    descriptor = plugin_report["descriptor"]
    for key, want in (("id", "example.velmora.tz-orvane-free"), ("name", "TZ-Orvane_free"),
                      ("vendor", "Velmora"), ("version", "1.1.5")):
        expect(descriptor.get(key) == want, f"descriptor {key}: {descriptor.get(key)!r}, expected {want!r}")
    expect(descriptor.get("features") == ["note-effect"], f"features {descriptor.get('features')}")

    ext = plugin_report["extensions"]

    notes = ext["clap.note-ports"]
    expect(notes.get("implemented") is True, "no note ports extension")
    expect(notes.get("output-port-count") == 1, f"note output ports: {notes.get('output-port-count')}")
    outputs = notes.get("output-ports", [])
    expect(len(outputs) == 1 and "CLAP_NOTE_DIALECT_MIDI" in outputs[0].get("dialects", []),
           f"note output port: {outputs}")

    audio = ext["clap.audio-ports"]
    expect(audio.get("input-port-count") == 0, f"audio inputs: {audio.get('input-port-count')}")

    params = ext["clap.params"]
    expect(params.get("param-count") == 58, f"parameter count {params.get('param-count')}")
    infos = params.get("param-info", [])
    names = [p["name"] for p in infos]
    expect(names == PARAMETER_NAMES, f"parameter names {names}")
    expect(len({p["id"] for p in infos}) == len(infos), "parameter ids are not unique")
    for p in infos:
        v = p["values"]
        where = f"parameter {p['name']}"
        expect(v["min"] == 0.0 and v["max"] == 1.0, f"{where}: range {v['min']} .. {v['max']}")
        expect(0.0 <= v["default"] <= 1.0, f"{where}: default {v['default']}")
        expect(abs(v["current"] - v["default"]) < 1e-6, f"{where}: a fresh instance holds {v['current']}, default {v['default']}")
        expect("auto" in p.get("flags", []), f"{where}: not automatable")

    expect(ext["clap.state"].get("implemented") is True, "no state extension")

    for e in errors:
        print("FAIL:", e)
    if errors:
        sys.exit(1)
    print(f"clap-info: {descriptor['id']} {descriptor['version']}, {len(infos)} parameters, "
          f"{notes.get('output-port-count')} note output port, {audio.get('input-port-count')} audio inputs: ok")


if __name__ == "__main__":
    main()
