#!/usr/bin/python3
"""Checks tzorvane-render's files with a MIDI reader the project does not write (mido)."""
import os
import subprocess
import sys
import tempfile
import unittest

import mido

from midi_reading import heard_lengths, note_ons, notes

RENDER = sys.argv.pop(1)


def render(*args, cwd):
    return subprocess.run([RENDER, *args], cwd=cwd, capture_output=True, text=True, timeout=120)


class RenderTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.cwd = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def test_default_render_is_a_format_1_file_on_the_sixteenth_grid(self):
        result = render('--seed', '3', cwd=self.cwd)
        self.assertEqual(result.returncode, 0, result.stderr)
        path = os.path.join(self.cwd, 'hexa.mid')
        midi, ons = note_ons(path)

        self.assertEqual(midi.type, 1)
        self.assertEqual(midi.ticks_per_beat, 960)
        tempos = [m for m in midi.tracks[0] if m.type == 'set_tempo']
        self.assertEqual([m.tempo for m in tempos], [500000])

        count = int(result.stdout.split()[0])
        self.assertEqual(count, len(ons))
        self.assertIn('4 bars', result.stdout)
        self.assertIn(path, result.stdout)
        # Four bars of "1/16" steps, none of them early: the fifth bar's first step lies just
        # past the render's last sample.
        self.assertEqual(len(ons), 64)
        for k, (tick, note, velocity) in enumerate(ons):
            self.assertEqual(tick, 240 * k)
            self.assertEqual(note, 48)
            self.assertTrue(1 <= velocity <= 127)

        # The file lasts to the bar line the render ended on, as a capture does.
        self.assertEqual(max(sum(m.time for m in track) for track in midi.tracks), 4 * 4 * 960)

        # Every note ends.
        sounding = set()
        for message in midi.tracks[1]:
            if message.type == 'note_on' and message.velocity > 0:
                sounding.add(message.note)
            elif message.type in ('note_off', 'note_on'):
                sounding.discard(message.note)
        self.assertEqual(sounding, set())

    def test_options_change_what_is_played(self):
        result = render('--bars', '2', '--tempo', '90', '--rate', '48000', '--block', '4096', '--seed', '9',
                        '--set', 'global_clock=8', '--set', 'global_transp=14', '--set', 'hexa_pitch_step0=3',
                        '--set', 'hexa_step0behave1=1', '--set', 'hexa_step0behave2=0', '--set', 'hexa_step0behave3=0',
                        '--set', 'hexa_step0behave4=0', '--set', 'hexa_step0behave5=0', '--set', 'hexa_step0behave6=0',
                        '--set', 'hexa_step0behave7=0', '--out', 'eighths.mid', cwd=self.cwd)
        self.assertEqual(result.returncode, 0, result.stderr)
        midi, ons = note_ons(os.path.join(self.cwd, 'eighths.mid'))
        self.assertEqual(mido.bpm2tempo(90), [m for m in midi.tracks[0] if m.type == 'set_tempo'][0].tempo)
        self.assertEqual(len(ons), 16)
        for k, (tick, note, _) in enumerate(ons):
            self.assertEqual(tick, 480 * k)
            self.assertEqual(note, 48 + 3 + 2)

    def test_every_block_size_plays_sixteen_steps_a_bar(self):
        for block, bars in ((1, 1), (7, 2), (64, 3), (2048, 5), (8192, 4)):
            with self.subTest(block=block):
                result = render('--seed', '5', '--block', str(block), '--bars', str(bars), '--out', 'b.mid', cwd=self.cwd)
                self.assertEqual(result.returncode, 0, result.stderr)
                _, ons = note_ons(os.path.join(self.cwd, 'b.mid'))
                self.assertEqual(len(ons), 16 * bars)

    def test_a_short_gate_sounds_as_set_at_any_block_size(self):
        # "1/32T" at 180 bpm: a step is 80 ticks, so a gate of 0.05 is 4 ticks (61.25 samples;
        # placing both ends on the nearest tick can add one).
        for block in (64, 512, 2048):
            with self.subTest(block=block):
                result = render('--seed', '4', '--tempo', '180', '--block', str(block), '--set', 'global_clock=0',
                                '--set', 'hexa_gaterange1=0.05', '--set', 'hexa_gaterange2=0.05', '--out', 'g.mid',
                                cwd=self.cwd)
                self.assertEqual(result.returncode, 0, result.stderr)
                lengths = heard_lengths(os.path.join(self.cwd, 'g.mid'))
                self.assertEqual(len(lengths), 4 * 48)
                self.assertTrue(all(4 <= length <= 5 for length in lengths), lengths)
                self.assertLess(sum(lengths) / len(lengths), 4.2)

    def test_a_capture_is_the_last_bars_of_what_was_played(self):
        # The plug-in's own record of what it sent, cut to whole bars, against the whole render.
        for block, tempo, bars, extra in ((512, 120, 4, []), (333, 97, 2, ['--set', 'global_swing=0.7']),
                                          (4096, 150, 16, ['--set', 'global_clock=0'])):
            with self.subTest(block=block, tempo=tempo, bars=bars):
                common = ['--seed', '11', '--bars', '7', '--block', str(block), '--tempo', str(tempo),
                          '--set', 'hexa_gaterange2=1', *extra]
                self.assertEqual(render(*common, '--out', 'full.mid', cwd=self.cwd).returncode, 0)
                result = render(*common, '--capture', str(bars), '--out', 'clip.mid', cwd=self.cwd)
                self.assertEqual(result.returncode, 0, result.stderr)

                clip = mido.MidiFile(os.path.join(self.cwd, 'clip.mid'))
                self.assertEqual(clip.type, 1)
                self.assertEqual(clip.ticks_per_beat, 960)
                self.assertEqual([m.tempo for m in clip.tracks[0] if m.type == 'set_tempo'], [mido.bpm2tempo(tempo)])
                self.assertEqual([(m.numerator, m.denominator, m.clocks_per_click, m.notated_32nd_notes_per_beat)
                                  for m in clip.tracks[0] if m.type == 'time_signature'], [(4, 4, 24, 8)])

                kept = min(bars, 7)
                start = (7 - kept) * 4 * 960
                full = [(on - start, length, note) for on, length, note in notes(os.path.join(self.cwd, 'full.mid'))
                        if on >= start]
                captured = notes(os.path.join(self.cwd, 'clip.mid'))
                self.assertGreater(len(captured), 4 * kept)
                self.assertEqual(captured, full)
                self.assertIn('%d bars' % kept, result.stdout)

    def test_same_seed_same_file(self):
        for name in ('a.mid', 'b.mid'):
            self.assertEqual(render('--seed', '77', '--out', name, cwd=self.cwd).returncode, 0)
        with open(os.path.join(self.cwd, 'a.mid'), 'rb') as a, open(os.path.join(self.cwd, 'b.mid'), 'rb') as b:
            self.assertEqual(a.read(), b.read())

    def test_help_states_the_limit_of_bars(self):
        result = render('--help', cwd=self.cwd)
        self.assertEqual(result.returncode, 0)
        self.assertIn('1 to 10000', result.stdout)

    def test_bad_command_lines_fail_clearly_and_write_nothing(self):
        cases = [
            (['--bogus'], 'unknown option'),
            (['--bars'], 'needs a value'),
            (['--bars', 'x'], '--bars'),
            (['--bars', '10001'], 'from 1 to 10000'),
            (['--capture', '3'], '--capture'),
            (['--tempo', '0'], '--tempo'),
            (['--block', '9000'], '--block'),
            (['--set', 'nope=1'], "unknown parameter id 'nope'"),
            (['--set', 'global_clock=18'], 'between 0 and 17'),
            (['--set', 'global_swing=abc'], 'must be a number'),
            (['--set', 'global_swing'], 'id=value'),
            (['--preset', 'missing.tzpreset'], 'does not exist'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = render('--out', 'never.mid', *args, cwd=self.cwd)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertEqual(os.listdir(self.cwd), [])

    def test_a_foreign_preset_file_is_refused(self):
        with open(os.path.join(self.cwd, 'other.tzpreset'), 'w') as f:
            f.write('<?xml version="1.0"?><SOMETHINGELSE a="1"/>')
        result = render('--preset', 'other.tzpreset', '--out', 'x.mid', cwd=self.cwd)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('is not a TZ-Orvane_free preset', result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.cwd, 'x.mid')))


if __name__ == '__main__':
    unittest.main(verbosity=1)
