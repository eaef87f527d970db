#!/usr/bin/python3
"""tzorvane-render --picture: the PNG has the size its layout gives, every note of the MIDI file
written beside it is a bar of note colour in its row from its start to its end, no note colour
lies anywhere else, and the rows the scale plays are shaded.

Usage: check_picture.py <tzorvane-render>

The layout is the one the tool documents: a 36-pixel label column, 18 pixels on top, 8 on the
right and 4 below; 48 pixels a quarter note (less beyond eight bars, so the grid stays within
1,536 pixels); 8-pixel rows from two above the highest note to two below the lowest, at least 25.
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from midi_reading import notes

RENDER = sys.argv.pop(1)

NOTE = (0xd9, 0x48, 0x0f)
SCALE_ROW = (0xdc, 0xeb, 0xe7)
BACKGROUND = (0xfa, 0xfa, 0xfa)
LABELS, TOP, RIGHT, BOTTOM, ROW = 36, 18, 8, 4, 8


def read_png(path):
    """(width, height, rows of (r, g, b) pixels) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG file'
    at, header, compressed = 8, None, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            compressed += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(compressed)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xff
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


class Layout:
    def __init__(self, played, quarters):
        low = min((n for _, _, n in played), default=60) - 2
        high = max((n for _, _, n in played), default=60) + 2
        while high - low + 1 < 25:
            high += 1
            if high - low + 1 < 25:
                low -= 1
        self.low, self.high = low, high
        self.pixels_per_quarter = min(48.0, 1536.0 / quarters)
        self.grid_right = self.x(quarters)
        self.width = self.grid_right + RIGHT
        self.height = TOP + (high - low + 1) * ROW + BOTTOM

    def x(self, quarters):
        return LABELS + round(quarters * self.pixels_per_quarter)

    def row_top(self, note):
        return TOP + (self.high - note) * ROW


class PictureTest(unittest.TestCase):
    # (what is rendered, bars, render options, pitch classes of the scale's rows)
    CASES = [
        ('default pattern', 4, ['--seed', '3'], set(range(12))),
        ('C major pentatonic in thirty-seconds', 2,
         ['--seed', '4', '--set', 'global_scale=10', '--set', 'global_clock=2'], {0, 2, 4, 7, 9}),
        ('a factory preset over five octaves', 4, ['--seed', '6', '--preset', 'factory:Octave Leaper'],
         {0, 2, 4, 5, 7, 9, 11}),
        ('a factory preset of held bar-long notes', 4, ['--seed', '7', '--preset', 'factory:Bar Drone'],
         {9, 11, 0, 2, 4, 6, 7}),
        ('sixteen bars, narrower quarters', 16, ['--seed', '8', '--set', 'global_transp=15'],
         set(range(12))),
    ]

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_pictures_show_the_notes_of_their_midi_files(self):
        for what, bars, options, scale in self.CASES:
            with self.subTest(what):
                midi = os.path.join(self.folder.name, 'p.mid')
                png = os.path.join(self.folder.name, 'p.png')
                result = subprocess.run([RENDER, '--bars', str(bars), '--out', midi, '--picture', png, *options],
                                        capture_output=True, text=True, timeout=120)
                self.assertEqual(result.returncode, 0, result.stderr)

                # (start, end, note) in quarter notes.
                played = [(on / 960, (on + length) / 960, note) for on, length, note in notes(midi)]
                self.assertGreater(len(played), 0)
                layout = Layout(played, bars * 4.0)
                width, height, pixels = read_png(png)
                self.assertEqual((width, height), (layout.width, layout.height))

                # Each note is a bar in its row; its inside, a pixel clear of where its ends are
                # rounded to, is note colour throughout.
                allowed = set()
                for start, end, note in played:
                    x0, x1 = layout.x(start), min(layout.grid_right, max(layout.x(start) + 1, layout.x(end)))
                    top = layout.row_top(note) + 1
                    for y in range(top, top + ROW - 2):
                        for x in range(x0 + 1, x1 - 1):
                            self.assertEqual(pixels[y][x], NOTE, '%s: note %d at quarter %.3f, pixel (%d, %d)'
                                             % (what, note, start, x, y))
                        allowed.update((x, y) for x in range(x0 - 1, x1 + 1))

                stray = [(x, y) for y in range(height) for x in range(width)
                         if pixels[y][x] == NOTE and (x, y) not in allowed]
                self.assertEqual(stray, [], '%s: note colour where no note is' % what)

                # Between beat lines, where no note of the row lies, the row's colour says whether
                # the scale plays it.
                beat = 4.0 / 4
                for note in range(layout.low, layout.high + 1):
                    y = layout.row_top(note) + ROW // 2
                    for b in range(bars * 4):
                        x = layout.x((b + 0.5) * beat)
                        if all(pixels[y][dx] != NOTE for dx in range(x - 2, x + 3)):
                            expected = SCALE_ROW if note % 12 in scale else BACKGROUND
                            self.assertEqual(pixels[y][x], expected, '%s: row of note %d' % (what, note))
                            break


if __name__ == '__main__':
    unittest.main(verbosity=2)
