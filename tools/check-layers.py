#!/usr/bin/env python3
"""Fails when a file of Source/ includes a folder its own layer may not include.

    python3 tools/check-layers.py [SOURCE_DIR]      check the tree (default: Source/ beside tools/)
    python3 tools/check-layers.py --self-test        check the rules on a table of cases

The layers and their rules are described in docs/ARCHITECTURE.md ("Layers"). Every
`#include "Folder/..."` whose first part is a folder of Source/ is checked; other includes
(JUCE's modules, generated headers, a file of the same folder named alone) are not ours to check.
"""

import os
import re
import sys
import unittest

# What each layer includes directly; a layer may include itself and, transitively, everything
# these include. A layer absent from every list is at the top.
LAYERS_BELOW = {
    "LookAndFeel": [],
    "State": [],
    "Model": ["State"],
    "Engine": ["Model"],
    "Presets": ["State", "Model"],
    "Processor": ["Engine", "State", "Presets", "Model"],
    "Gui": ["Processor", "LookAndFeel"],
    "entry": ["Gui"],
    "Standalone": ["Gui"],
}

# A leaf of declarations that any layer may include.
LEAVES = {"Vst2Interface"}

# The plug-in's entry points create the editor, so they stand at the top although they live in
# the processor's folder (a folder Source/Entry would hold them too).
ENTRY_FILES = {
    "Processor/TzPluginEntry.cpp",
    "Processor/TzHeadlessEditor.cpp",
}

# Places the tree still breaks the rules, as (file below Source/, folder it includes): reason.
# Each is to be mended by moving code, not by widening a rule; the check fails as soon as a listed
# place no longer breaks one, so that this table only ever shrinks.
KNOWN_EXCEPTIONS = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^/">]+)/')

# The JUCE modules the lower layers may include. The engine, the state document and the model's
# values and texts need no plug-in or GUI module, so they build and test with JUCE's core modules
# alone. Only the parameter tree (JUCE's AudioProcessorValueTreeState and our parameter class) is
# made of juce_audio_processors, which JUCE builds on its GUI modules; it lives in the files named.
CORE_MODULES = {"juce_core", "juce_events", "juce_data_structures", "juce_audio_basics"}
JUCE_MODULES_ALLOWED = {
    "State": CORE_MODULES,
    "Engine": CORE_MODULES,
    "Model": CORE_MODULES,
}
PARAMETER_TREE_FILES = {
    "Model/TzParamBase.h",
    "Model/TzParamBase.cpp",
    "Model/TzParameter.h",
    "Model/TzParameter.cpp",
}


def allowed(layer):
    """The folders a file of `layer` may include."""
    seen, pending = set(), [layer]
    while pending:
        current = pending.pop()
        if current not in seen:
            seen.add(current)
            pending.extend(LAYERS_BELOW.get(current, []))
    return seen | LEAVES


def layer_of(relative_path):
    """The layer of a file given by its path below Source/ ('/'-separated)."""
    folder = relative_path.split("/", 1)[0]
    if relative_path in ENTRY_FILES or folder == "Entry":
        return "entry"
    return folder


def violations(files, folders):
    """(file, line, included folder, layer) for every include that breaks a rule.

    `files` maps a path below Source/ to its text; `folders` names the folders of Source/.
    A file in a folder the rules do not know is reported with the layer None.
    """
    found = []
    for path, text in sorted(files.items()):
        layer = layer_of(path)
        if layer not in LAYERS_BELOW and layer not in LEAVES:
            found.append((path, 0, None, None))
            continue
        if layer in LEAVES:
            continue
        permitted = allowed(layer)
        modules = JUCE_MODULES_ALLOWED.get(layer) if path not in PARAMETER_TREE_FILES else None
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            if included in folders and included not in permitted:
                found.append((path, number, included, layer))
            elif modules is not None and included.startswith("juce_") and included not in modules:
                found.append((path, number, included, layer))
    return found


def judge(found, exceptions):
    """Messages for the violations not excused and for the exceptions that no longer occur."""
    messages = []
    occurring = set()
    for path, number, included, layer in found:
        if layer is None:
            messages.append(f"Source/{path}: folder '{path.split('/')[0]}' has no place in the "
                            "layers; add it to LAYERS_BELOW in tools/check-layers.py and to "
                            "docs/ARCHITECTURE.md")
        elif (path, included) in exceptions:
            occurring.add((path, included))
        elif included.startswith("juce_"):
            may = ", ".join(sorted(JUCE_MODULES_ALLOWED[layer]))
            messages.append(f"Source/{path}:{number}: {layer} includes JUCE's {included}; "
                            f"{layer} may include only {may}")
        else:
            may = ", ".join(sorted(allowed(layer) - {layer})) or "nothing of ours"
            messages.append(f"Source/{path}:{number}: {layer} includes {included}; "
                            f"{layer} may include only itself and {may}")
    for path, included in sorted(set(exceptions) - occurring):
        messages.append(f"Source/{path}: no longer includes {included}; remove its entry from "
                        "KNOWN_EXCEPTIONS in tools/check-layers.py")
    return messages


def read_tree(source_dir):
    files = {}
    for root, _, names in os.walk(source_dir):
        for name in names:
            if name.endswith((".h", ".hpp", ".cpp", ".c")):
                full = os.path.join(root, name)
                relative = os.path.relpath(full, source_dir).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as handle:
                    files[relative] = handle.read()
    folders = {entry for entry in os.listdir(source_dir) if os.path.isdir(os.path.join(source_dir, entry))}
    return files, folders


class RuleTest(unittest.TestCase):
    FOLDERS = {"Model", "Engine", "State", "Presets", "Processor", "Gui", "LookAndFeel",
               "Standalone", "Vst2Interface"}

    def check(self, path, include, exceptions=None):
        text = f'#include "{include}"\n'
        return judge(violations({path: text}, self.FOLDERS), exceptions or {})

    def test_rules(self):
        cases = [
            # file, include, breaks a rule
            ("Engine/A.cpp", "Engine/B.h", False),
            ("Engine/A.cpp", "Model/B.h", False),
            ("Engine/A.cpp", "Processor/B.h", True),
            ("Engine/A.cpp", "State/B.h", False),
            ("Model/A.h", "Engine/B.h", True),
            ("Model/A.h", "LookAndFeel/B.h", True),
            ("State/A.cpp", "Model/B.h", True),
            ("Model/A.cpp", "State/B.h", False),
            ("State/A.cpp", "Presets/B.h", True),
            ("Presets/A.cpp", "State/B.h", False),
            ("Presets/A.cpp", "Engine/B.h", True),
            ("Processor/A.cpp", "Presets/B.h", False),
            ("Processor/A.cpp", "Model/B.h", False),
            ("Processor/A.cpp", "Gui/B.h", True),
            ("Processor/TzPluginEntry.cpp", "Gui/B.h", False),
            ("Entry/A.cpp", "Gui/B.h", False),
            ("Gui/A.cpp", "Model/B.h", False),
            ("Gui/A.cpp", "Standalone/B.h", True),
            ("LookAndFeel/A.cpp", "Gui/B.h", True),
            ("Standalone/A.cpp", "Gui/B.h", False),
            ("Model/A.h", "Vst2Interface/pluginterfaces/vst2.x/aeffect.h", False),
            ("Model/A.h", "juce_core/juce_core.h", False),
            ("Engine/A.h", "juce_audio_basics/juce_audio_basics.h", False),
            ("Engine/A.h", "juce_audio_processors/juce_audio_processors.h", True),
            ("State/A.h", "juce_gui_basics/juce_gui_basics.h", True),
            ("Model/A.h", "juce_audio_processors/juce_audio_processors.h", True),
            ("Model/TzParamBase.h", "juce_audio_processors/juce_audio_processors.h", False),
            ("Presets/A.h", "juce_data_structures/juce_data_structures.h", False),
        ]
        for path, include, breaks in cases:
            with self.subTest(path=path, include=include):
                self.assertEqual(bool(self.check(path, include)), breaks)

    def test_an_exception_excuses_only_its_own_place_and_must_still_occur(self):
        exception = {("Model/A.h", "Engine"): "reason"}
        self.assertEqual(self.check("Model/A.h", "Engine/B.h", exception), [])
        self.assertEqual(len(self.check("Model/C.h", "Engine/B.h", exception)), 2)
        stale = self.check("Model/A.h", "Model/B.h", exception)
        self.assertEqual(len(stale), 1)
        self.assertIn("no longer includes Engine", stale[0])

    def test_a_folder_without_a_layer_fails(self):
        self.assertTrue(self.check("Audio/A.cpp", "Model/B.h"))


def main(arguments):
    if arguments[:1] == ["--self-test"]:
        result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=1).result
        return 0 if result.wasSuccessful() else 1

    source_dir = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Source")
    files, folders = read_tree(source_dir)
    messages = judge(violations(files, folders), KNOWN_EXCEPTIONS)
    for message in messages:
        print(message)
    if messages:
        print(f"{len(messages)} layer rule(s) broken; the rules are in docs/ARCHITECTURE.md (Layers)")
        return 1
    print(f"{len(files)} files of Source/ keep to the layers ({len(KNOWN_EXCEPTIONS)} known exceptions)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
