#!/usr/bin/env python3
"""Qtractor sessions holding the CLAP build, for run_qtractor.sh.

    qtractor_session.py write SESSION CLAP_FILE PRESET
        writes a session (.qtr) with one MIDI track whose plug-in chain holds the CLAP build, in
        the state of a factory preset (a .tzpreset file) with some parameters changed
    qtractor_session.py check WRITTEN FIRST SECOND
        FIRST is the session as Qtractor saved it after opening WRITTEN, SECOND as it saved it
        again after reopening FIRST: the plug-in's state document in FIRST is the one written
        (every value, the changed parameters among them, and the pattern store), Qtractor lists
        the changed parameters at their values, and SECOND holds the same state and parameters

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

PARAMETER_COUNT = 58
# The JACK server's rate: a session at another rate Qtractor converts, saying so in a message box.
SAMPLE_RATE = 48000

# Parameters changed in the preset's state before it goes into the session, as Qtractor lists them
# (index and name), with the attribute of the state document that holds them and the value. Settings
# of the pattern shown and of the whole instrument; stepped parameters get values on their grid, so
# that the plug-in keeps them exactly.
CHANGES = [
    # index, name,          document attribute,  value
    (4,  "Hexa Pitch3",  "hexa_pitch_step3", 0.75),   # 9 of 12
    (29, "Hexa Prob",    "hexa_prob1",       0.45),
    (32, "Chainer Size", "chainer_size",     0.4),    # 6 of 15
    (52, "Global Oct",   "global_goct",      0.6),    # 3 of 5
    (53, "Transpose",    "global_transp",    0.75),   # 18 of 24
    (54, "Swing",        "global_swing",     0.3),
]
PATTERNS = 12   # snap1 … snap12; the "Pattern Snapshot" parameter picks one of them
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
    text = ET.tostring(document, encoding="utf-8", xml_declaration=False)
    state = b"VC2!" + struct.pack("<I", len(text)) + text + b"\0"
    packed = base64.b64encode(struct.pack(">I", len(state)) + zlib.compress(state)).decode()
    return "\n".join(packed[i:i + 72] for i in range(0, len(packed), 72))


def write(session, clap_file, preset):
    document = ET.parse(preset).getroot()
    for node in document.iter():
        node.text = node.tail = None   # the chunk holds the document on one line
    # The pattern shown: its stored copy in the pattern store follows the parameters, so a
    # change to a step's parameter is made there too.
    shown_pattern = round(float(document.get("pattern_snapshot")) * (PATTERNS - 1))
    shown = document.find(f"snapshot_hexa/snap{shown_pattern + 1}")
    for _, name, attribute, value in CHANGES:
        if attribute not in document.attrib:
            fail(f"{preset} holds no {attribute}")
        if abs(float(document.get(attribute)) - value) < TOLERANCE:
            fail(f"{preset} already holds {name} at {value}: the change would show nothing")
        for holder in (document, shown):
            if attribute in holder.attrib:
                holder.set(attribute, repr(value))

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


def same_value(written, saved):
    """The plug-in keeps numbers as floats: a number written with more digits comes back rounded."""
    try:
        return abs(float(written) - float(saved)) <= 1e-6
    except ValueError:
        return written == saved


def document_differences(written, saved, where="TZORVANEFREE"):
    if written.tag != saved.tag:
        return [f"<{saved.tag}> where <{written.tag}> was written"]
    differences = [f"{where}/@{name}: {saved.get(name)!r}, written {value!r}"
                   for name, value in written.attrib.items()
                   if name not in saved.attrib or not same_value(value, saved.get(name))]
    differences += [f"{where}/@{name}: not written" for name in saved.attrib if name not in written.attrib]
    if [c.tag for c in written] != [c.tag for c in saved]:
        return differences + [f"{where}: children {[c.tag for c in saved]}, written {[c.tag for c in written]}"]
    for w, s in zip(written, saved):
        differences += document_differences(w, s, f"{where}/{w.tag}")
    return differences


def check(written, first, second):
    sessions = (written, first, second)
    plugins = {session: the_plugin(session) for session in sessions}
    states = {session: saved_state(session, plugins[session]) for session in sessions}
    values = {session: parameter_values(session, plugins[session]) for session in (first, second)}

    errors = []
    for session in (first, second):
        if plugins[session].findtext("activated") != "1":
            errors.append(f"{session}: the plug-in is not active in the session")
    differences = document_differences(state_document(written, states[written]),
                                       state_document(first, states[first]))
    if differences:
        errors.append("the state Qtractor saved is not the state it was given: " + "; ".join(differences))
    for index, name, _, value in CHANGES:
        listed = values[first].get((str(index), name))
        if listed is None or abs(listed - value) > TOLERANCE:
            errors.append(f"Qtractor lists {name} (index {index}) as {listed}, the state holds {value}")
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
    print(f"Qtractor restored and saved the plug-in's state ({len(states[first])} bytes) with the "
          f"{len(CHANGES)} changed parameters among its {len(values[first])}, and saved both "
          "unchanged after reopening the session", flush=True)


def main():
    args = sys.argv[1:]
    if len(args) == 4 and args[0] == "write":
        write(args[1], args[2], args[3])
    elif len(args) == 4 and args[0] == "check":
        check(args[1], args[2], args[3])
    else:
        fail("usage: qtractor_session.py (write SESSION CLAP_FILE PRESET | check WRITTEN FIRST SECOND)")


if __name__ == "__main__":
    main()
