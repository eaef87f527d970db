#!/usr/bin/python3
"""The committed factory bank is what its recipes make now: the generator, run into an empty
folder, writes the same files, byte for byte, as presets/factory holds.

Usage: check_factory_files.py <tzorvane-factory-bank> <presets/factory>
"""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

COMMITTED = sys.argv.pop(2)
GENERATOR = sys.argv.pop(1)


class FactoryFilesTest(unittest.TestCase):
    def test_committed_bank_matches_its_recipes(self):
        with tempfile.TemporaryDirectory() as made:
            result = subprocess.run([GENERATOR, made], capture_output=True, text=True, timeout=300)
            self.assertEqual(result.returncode, 0, result.stderr)
            names = sorted(os.listdir(made))
            self.assertEqual(names, sorted(os.listdir(COMMITTED)),
                             'run scripts/make-factory-bank.sh after changing the recipes')
            _, differing, errors = filecmp.cmpfiles(made, COMMITTED, names, shallow=False)
            self.assertEqual((differing, errors), ([], []),
                             'run scripts/make-factory-bank.sh after changing the recipes')


if __name__ == '__main__':
    unittest.main(verbosity=2)
