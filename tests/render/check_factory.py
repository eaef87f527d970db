#!/usr/bin/python3
"""The factory bank from outside: every preset in the bank's index is loaded by the render tool
(--preset factory:NAME) and by the built VST2 plug-in (its file handed over as a host's chunk),
comes back from the chunk unchanged, plays four bars whose notes all lie in its scale and on its
division's grid (with its swing), and differs from every other preset.

Usage: check_factory.py <tzorvane-render> <tz_vst2_play_preset> <TZ-Orvane_free.so> <presets/factory>

The scales and divisions are written out here from the plug-in's documentation, not taken from
its code, and the grid is computed exactly from the host's position.
"""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from midi_reading import note_ons

FACTORY = sys.argv.pop(4)
PLUGIN = sys.argv.pop(3)
PLAYER = sys.argv.pop(2)
RENDER = sys.argv.pop(1)

TEMPO, RATE, BARS = 120.0, 44100.0, 4

# Degrees 0 to 11 of each scale as the quantizer maps them, in menu order.
SCALES = [
    [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], [0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11],
    [0, 0, 1, 1, 4, 5, 5, 7, 7, 8, 8, 11], [0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10],
    [0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11], [0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11],
    [0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10], [0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10],
    [0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11], [0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10],
    [0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9], [0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10],
    [0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10], [0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10],
    [0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10], [0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11],
    [0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10], [0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10],
    [0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10], [0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10],
    [0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11], [0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11],
    [0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10], [0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11],
]

# (length in sixteenths, rate factor) of each division, "1/32T" to "1/1".
DIVISIONS = [
    (0.5, 1.5), (0.25, 0.67), (0.5, 1.0), (1.0, 1.5), (0.5, 0.67), (1.0, 1.0),
    (2.0, 1.5), (1.0, 0.67), (2.0, 1.0), (4.0, 1.5), (2.0, 0.67), (4.0, 1.0),
    (8.0, 1.5), (4.0, 0.67), (8.0, 1.0), (16.0, 1.5), (8.0, 0.67), (16.0, 1.0),
]


def read_index():
    entries = []
    with open(os.path.join(FACTORY, 'bank.txt'), encoding='utf-8') as index:
        for line in index:
            if line.strip() and not line.lstrip().startswith('#'):
                category, name, description = (field.strip() for field in line.split('|'))
                entries.append((category, name, description))
    return entries


def attributes(document):
    """Every attribute of the state document, keyed by element and attribute name."""
    found = {}
    for element in document.iter():
        for key, value in element.attrib.items():
            found[element.tag + '/' + key] = value
    return found


def setting(values, name, range_end):
    return round(float(values['TZORVANEFREE/' + name]) * range_end)


class Preset:
    def __init__(self, name):
        self.name = name
        self.path = os.path.join(FACTORY, name + '.tzpreset')
        self.values = attributes(ElementTree.parse(self.path).getroot())
        root = setting(self.values, 'global_root', 12) % 12
        transpose = setting(self.values, 'global_transp', 24) - 12
        scale = SCALES[setting(self.values, 'global_scale', 23)]
        self.pitch_classes = {(root + degree + transpose) % 12 for degree in scale}
        length, factor = DIVISIONS[setting(self.values, 'global_clock', 17)]
        self.cycle = 4.0 * length / factor                          # quarter notes in 16 steps
        swing = float(self.values['TZORVANEFREE/global_swing'])
        self.swing = swing * swing * 0.8 * self.cycle / 16.0         # quarter notes an odd step waits

    def step_starts(self, quarters):
        """Where every step of the first `quarters` quarter notes starts: step s of a cycle at
        phase s / 15.9999, odd steps held back by the swing."""
        starts, cycle = [], 0
        while cycle * self.cycle < quarters:
            for step in range(16):
                at = (cycle + step / 15.9999) * self.cycle + (self.swing if step % 2 else 0.0)
                if at < quarters:
                    starts.append(at)
            cycle += 1
        return starts

    def musical_values(self):
        return {k: v for k, v in self.values.items()
                if k not in ('TZORVANEFREE/presetName', 'TZORVANEFREE/lastPresetFolder')}


class FactoryBankTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries = read_index()
        cls.presets = [Preset(name) for _, name, _ in cls.entries]

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_index_names_describes_and_files_every_preset(self):
        self.assertGreaterEqual(len(self.entries), 24)
        names = [name for _, name, _ in self.entries]
        self.assertEqual(len(set(names)), len(names))
        files = {f[:-len('.tzpreset')] for f in os.listdir(FACTORY) if f.endswith('.tzpreset')}
        self.assertEqual(files, set(names))
        categories = []
        for category, name, description in self.entries:
            self.assertTrue(category and name and description, name)
            if category not in categories:
                categories.append(category)
            else:
                self.assertEqual(categories[-1], category, 'the presets of a category stand together')
        self.assertGreaterEqual(len(categories), 4)
        for preset in self.presets:
            self.assertEqual(preset.values['TZORVANEFREE/presetName'], preset.name)
            self.assertEqual(preset.values['TZORVANEFREE/lastPresetFolder'], 'factory:' + preset.name)

    def test_every_preset_differs_from_every_other(self):
        seen = {}
        for preset in self.presets:
            key = tuple(sorted(preset.musical_values().items()))
            self.assertNotIn(key, seen, '%s plays the same as %s' % (preset.name, seen.get(key)))
            seen[key] = preset.name

    def check_notes(self, preset, ons, tolerance, source):
        """Every note-on (quarter note, pitch) on a step start and in the scale."""
        self.assertGreater(len(ons), 0, '%s played nothing through %s' % (preset.name, source))
        starts = preset.step_starts(BARS * 4.0)
        for at, note in ons:
            nearest = min(starts, key=lambda s: abs(s - at))
            self.assertLessEqual(abs(nearest - at), tolerance,
                                 '%s through %s: a note-on at quarter %.6f is off the grid (nearest step %.6f)'
                                 % (preset.name, source, at, nearest))
            self.assertIn(note % 12, preset.pitch_classes,
                          '%s through %s: note %d is not in its scale' % (preset.name, source, note))

    def test_every_preset_plays_in_its_scale_on_its_grid_through_the_render_tool(self):
        for preset in self.presets:
            with self.subTest(preset=preset.name):
                out = os.path.join(self.folder.name, 'render.mid')
                result = subprocess.run([RENDER, '--preset', 'factory:' + preset.name, '--seed', '5',
                                         '--bars', str(BARS), '--out', out],
                                        capture_output=True, text=True, timeout=120)
                self.assertEqual(result.returncode, 0, result.stderr)
                # A MIDI file places a note on the tick nearest its sample.
                midi, ons = note_ons(out)
                self.check_notes(preset, [(tick / midi.ticks_per_beat, note) for tick, note, _ in ons], 0.5 / 960 + 2 * TEMPO / 60.0 / RATE, 'the render tool')

    def test_every_preset_loads_round_trips_and_plays_through_the_vst2_plugin(self):
        samples_to_quarters = TEMPO / (60.0 * RATE)
        for preset in self.presets:
            with self.subTest(preset=preset.name):
                chunk_file = os.path.join(self.folder.name, 'chunk')
                result = subprocess.run([PLAYER, PLUGIN, preset.path, chunk_file, str(BARS)],
                                        capture_output=True, text=True, timeout=120)
                self.assertEqual(result.returncode, 0, result.stderr)

                with open(chunk_file, 'rb') as f:
                    chunk = f.read()
                self.assertEqual(chunk[:4], b'VC2!')
                text = chunk[8:].rstrip(b'\0').decode('utf-8')
                self.assertEqual(attributes(ElementTree.fromstring(text)), preset.values)

                ons = [(int(sample) * samples_to_quarters, int(note))
                       for _, sample, note, _ in (line.split() for line in result.stdout.splitlines())]
                # A step starts on the first sample at or after its position; a swung step is held
                # from that sample on, to the first sample at or after the end of its hold.
                self.check_notes(preset, ons, 2.0 * samples_to_quarters, 'the VST2 plug-in')

    def test_an_unknown_factory_name_is_refused_with_the_names_there_are(self):
        out = os.path.join(self.folder.name, 'none.mid')
        result = subprocess.run([RENDER, '--preset', 'factory:No Such Preset', '--out', out],
                                capture_output=True, text=True, timeout=60)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no factory preset 'No Such Preset'", result.stderr)
        self.assertIn(self.presets[0].name, result.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == '__main__':
    unittest.main(verbosity=2)
