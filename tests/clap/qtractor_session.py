#!/usr/bin/env python3
"""Qtractor sessions holding the CLAP build, for run_qtractor.sh.

    qtractor_session.py write SESSION CLAP_FILE PRESET
        writes a session (.qtr) with one MIDI track whose plug-in chain holds the CLAP build, in
        the state of a factory preset (a .tzpreset file) with some parameters changed
    qtractor_session.py check FIRST SECOND
        FIRST is the session as Qtractor saved it after opening the written one, SECOND as it
        saved it again after reopening FIRST: both hold the plug-in once, with the same state and
        the same parameter values, and the plug-in's own state document carries the values set

Qtractor keeps a CLAP plug-in's state (what the plug-in's state extension saved) in the plug-in's
<configs> as the "state" item: Qt's qCompress() (the length, big-endian, then a zlib stream) in
base64. Our plug-in's state is JUCE's binary XML chunk: "VC2!", the text's length (little-endian),
the TZORVANEFREE document, a terminating zero.

Failures print "FAIL: ..." and exit with status 1.
"""

import base64
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

PLUGIN_NAME = "TZ-Orvane_free"
PARAMETER_COUNT = 58
# Qtractor opens a session at the JACK server's rate without converting anything when it matches.
SAMPLE_RATE = 48000

# Parameters changed in the preset's state before it goes into the session, as Qtractor lists them
# (index and name), with the attribute of the state document that holds them and the value. Settings
# of the whole instrument and of one step; stepped parameters get values on their grid, so that the
# plug-in keeps them exactly.
CHANGES = [
    # index, name,          document attribute,  value
    (4,  "Hexa Pitch3",  "hexa_pitch_step3", 0.75),   # 9 of 12
    (29, "Hexa Prob",    "hexa_prob1",       0.45),
    (32, "Chainer Size", "chainer_size",     0.4),    # 6 of 15
    (52, "Global Oct",   "global_goct",      0.6),    # 3 of 5
    (53, "Transpose",    "global_transp",    0.75),   # 18 of 24
    (54, "Swing",        "global_swing",     0.3),
]
# Qtractor keeps parameter values as floats and writes them with six significant digits.
TOLERANCE = 1e-5


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def element(parent, tag, text=None, **attributes):
    node = ET.SubElement(parent, tag, attributes)
    if text is not None:
        node.text = str(text)
    return node


def pack_state(document):
    """The state our plug-in saves for DOCUMENT, as Qtractor keeps it in a session."""
    text = ET.tostring(document, encoding="utf-8", xml_declaration=False) + b"\0"
    state = b"VC2!" + struct.pack("<I", len(text)) + text
    packed = base64.b64encode(struct.pack(">I", len(state)) + zlib.compress(state)).decode()
    return "\n".join(packed[i:i + 72] for i in range(0, len(packed), 72))


def write(session, clap_file, preset):
    document = ET.parse(preset).getroot()
    for node in document.iter():
        node.text = node.tail = None   # the chunk holds the document on one line
    for _, name, attribute, value in CHANGES:
        if attribute not in document.attrib:
            fail(f"{preset} holds no {attribute}")
        if abs(float(document.get(attribute)) - value) < TOLERANCE:
            fail(f"{preset} already holds {name} at {value}: the change would show nothing")
        document.set(attribute, repr(value))

    root = ET.Element("session", name="tz", version="Qtractor 0.9.31")
    element(element(root, "properties"), "sample-rate", SAMPLE_RATE)
    # Qtractor's Master buses, declared before the track: without them Qtractor 0.9.31 loses the
    # plug-in's state while it opens the session (the plug-in comes back in its defaults) and
    # crashes when it quits.
    devices = element(root, "devices")
    audio_bus = element(element(devices, "audio-engine"), "audio-bus", name="Master", mode="duplex")
    element(audio_bus, "channels", 2)
    element(element(devices, "midi-engine"), "midi-bus", name="Master", mode="duplex")
    track = element(element(root, "tracks"), "track", name="Sequencer", type="midi")
    plugin = element(element(track, "plugins"), "plugin", type="CLAP")
    element(plugin, "filename", clap_file)
    element(plugin, "index", 0)
    element(plugin, "activated", 1)
    element(element(plugin, "configs"), "config", pack_state(document), key="state")
    ET.indent(root, " ")
    with open(session, "w") as out:
        out.write("<!DOCTYPE qtractorSession>\n" + ET.tostring(root, encoding="unicode") + "\n")


def the_plugin(session):
    try:
        root = ET.parse(session).getroot()
    except (OSError, ET.ParseError) as e:
        fail(f"cannot read {session}: {e}")
    plugins = [p for p in root.iter("plugin") if p.get("type") == "CLAP"]
    if len(plugins) != 1:
        fail(f"{session} holds {len(plugins)} CLAP plug-ins, not 1")
    return plugins[0]


def saved_state(session, plugin):
    """The plug-in's state as Qtractor saved it: the bytes its state extension wrote."""
    configs = [c for c in plugin.iter("config") if c.get("key") == "state"]
    if len(configs) != 1:
        fail(f"{session}: Qtractor saved no state of the plug-in (it asks for one only when the "
             "plug-in offers the state extension)")
    packed = base64.b64decode("".join(configs[0].text.split()))
    length = struct.unpack(">I", packed[:4])[0]
    state = zlib.decompress(packed[4:])
    if len(state) != length:
        fail(f"{session}: the state holds {len(state)} bytes, Qtractor recorded {length}")
    return state


def state_document(session, state):
    if state[:4] != b"VC2!":
        fail(f"{session}: the plug-in's state starts {state[:4]!r}, not JUCE's binary XML")
    length = struct.unpack("<I", state[4:8])[0]
    text = state[8:8 + length].rstrip(b"\0")
    try:
        document = ET.fromstring(text.decode("utf-8"))
    except (UnicodeDecodeError, ET.ParseError) as e:
        fail(f"{session}: the plug-in's state document does not read: {e}")
    if document.tag != "TZORVANEFREE":
        fail(f"{session}: the plug-in's state document is <{document.tag}>")
    return document


def parameter_values(session, plugin):
    values = {(p.get("index"), p.get("name")): float(p.text) for p in plugin.iter("param")}
    if len(values) != PARAMETER_COUNT:
        fail(f"{session}: Qtractor saved {len(values)} parameters, not {PARAMETER_COUNT}")
    return values


def check(first, second):
    plugins = {session: the_plugin(session) for session in (first, second)}
    states = {session: saved_state(session, plugin) for session, plugin in plugins.items()}
    values = {session: parameter_values(session, plugin) for session, plugin in plugins.items()}
    document = state_document(first, states[first])

    errors = []
    for session, plugin in plugins.items():
        if plugin.findtext("label") != PLUGIN_NAME.replace("-", "_"):
            errors.append(f"{session}: plug-in label {plugin.findtext('label')!r}")
        if plugin.findtext("activated") != "1":
            errors.append(f"{session}: the plug-in is not active in the session")
    for index, name, attribute, value in CHANGES:
        held = document.get(attribute)
        if held is None or abs(float(held) - value) > TOLERANCE:
            errors.append(f"the state document holds {attribute}={held!r}, {name} was set to {value}")
        listed = values[first].get((str(index), name))
        if listed is None or abs(listed - value) > TOLERANCE:
            errors.append(f"Qtractor lists {name} (index {index}) as {listed}, it was set to {value}")
    if states[first] != states[second]:
        errors.append("the plug-in's state saved after reopening the session differs from the "
                      "state saved the first time")
    changed = sorted(k for k in values[first] if values[second].get(k) != values[first][k])
    if changed:
        errors.append(f"parameters Qtractor saved differently after reopening: {changed}")
    for e in errors:
        print("FAIL:", e, flush=True)
    if errors:
        sys.exit(1)
    print(f"Qtractor saved the plug-in's state ({len(states[first])} bytes) and its "
          f"{len(values[first])} parameters, the {len(CHANGES)} set among them, and saved both "
          "unchanged after reopening the session", flush=True)


def main():
    args = sys.argv[1:]
    if len(args) == 4 and args[0] == "write":
        write(args[1], args[2], args[3])
    elif len(args) == 3 and args[0] == "check":
        check(args[1], args[2])
    else:
        fail("usage: qtractor_session.py (write SESSION CLAP_FILE PRESET | check FIRST SECOND)")


if __name__ == "__main__":
    main()
