#!/usr/bin/python3
"""tzorvane-render --preset: the state comes from the file before anything plays; a file that is
no preset of this plug-in stops the tool with a clear message and no output file."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RENDER = sys.argv.pop(1)
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixtures')

# What the fixture preset holds besides the defaults, as --set options.
EIGHTHS = ['--set', 'global_clock=8', '--set', 'global_transp=14', '--set', 'hexa_pitch_step0=3',
           '--set', 'hexa_step0behave1=1'] + \
          [arg for k in range(2, 8) for arg in ('--set', f'hexa_step0behave{k}=0')]


def render(*args, cwd):
    return subprocess.run([RENDER, *args], cwd=cwd, capture_output=True, text=True, timeout=120)


class RenderPresetTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.cwd = self.folder.name
        shutil.copy(os.path.join(FIXTURES, 'eighths.tzpreset'), self.cwd)

    def tearDown(self):
        self.folder.cleanup()

    def read(self, name):
        with open(os.path.join(self.cwd, name), 'rb') as f:
            return f.read()

    def test_the_preset_plays_as_its_values_set_one_by_one(self):
        for args, name in ((['--preset', 'eighths.tzpreset'], 'preset.mid'), (EIGHTHS, 'set.mid'), ([], 'plain.mid')):
            result = render('--bars', '2', '--seed', '5', *args, '--out', name, cwd=self.cwd)
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read('preset.mid'), self.read('set.mid'))
        self.assertNotEqual(self.read('preset.mid'), self.read('plain.mid'))

    def test_settings_given_after_the_preset_win(self):
        for args, name in ((['--preset', 'eighths.tzpreset', '--set', 'global_clock=5'], 'a.mid'),
                           (EIGHTHS + ['--set', 'global_clock=5'], 'b.mid')):
            self.assertEqual(render('--seed', '5', *args, '--out', name, cwd=self.cwd).returncode, 0)
        self.assertEqual(self.read('a.mid'), self.read('b.mid'))

    def test_files_that_are_no_preset_stop_the_tool(self):
        with open(os.path.join(self.cwd, 'eighths.tzpreset'), 'rb') as f:
            good = f.read()
        os.mkdir(os.path.join(self.cwd, 'folder.tzpreset'))
        cases = {
            'cut.tzpreset': good[: len(good) // 2],
            'binary.tzpreset': bytes(range(256)),
            'empty.tzpreset': b'',
            'huge.tzpreset': b' ' * (5 * 1024 * 1024),
        }
        for name, content in cases.items():
            with open(os.path.join(self.cwd, name), 'wb') as f:
                f.write(content)
        expected = {name: 'is not a TZ-Orvane_free preset' for name in ('cut.tzpreset', 'empty.tzpreset')}
        expected['binary.tzpreset'] = 'is not UTF-8 text'
        expected['huge.tzpreset'] = 'is too large'
        expected['folder.tzpreset'] = 'is not a file'

        for name, message in expected.items():
            with self.subTest(name=name):
                result = render('--preset', name, '--out', 'never.mid', cwd=self.cwd)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertIn(name, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.cwd, 'never.mid')))


if __name__ == '__main__':
    unittest.main(verbosity=1)
