#!/usr/bin/python3
"""Hostile input from outside, each case run in a process of its own through the real entry:
a host chunk through the VST2 plug-in, a preset file through tzorvane-render --preset, a settings
file through a processor constructed on its settings folder. A crash or a hang fails that case
only. Each case asserts every parameter in range afterwards and, where the input is refused, the
state unchanged (the chunk byte for byte, the settings at their defaults, no MIDI file written).

    hostile_inputs.py --list                       the cases, one "kind/name" a line
    hostile_inputs.py KIND NAME TOOL [PLUGIN]      runs one case
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n\n'


def preset_text():
    with open(os.path.join(HERE, 'fixtures', 'eighths.tzpreset'), encoding='utf-8') as f:
        return f.read()


def state_document():
    """The fixture preset as the one-line document a chunk carries."""
    text = preset_text()
    text = text[text.index('<TZORVANEFREE'):]
    return re.sub(r'\s*\n\s*', ' ', text).replace('> <', '><').strip()


def settings_document():
    return '<TZORVANEFREE presetLocation="/presets" window_width="1200" window_height="522"/>'


def entity_recursion(kind):
    # About 95 bytes: an entity that refers to itself, used in an attribute.
    attribute = 'presetLocation' if kind == 'settings' else 'presetName'
    return f'<!DOCTYPE r [<!ENTITY a "&xa;">]><TZORVANEFREE {attribute}="&a;" window_width="1200"/>'


def nesting(levels):
    def build(kind):
        return '<TZORVANEFREE window_width="1200">' + '<a>' * levels + '</a>' * levels + '</TZORVANEFREE>'
    return build


def cut_in_root_start_tag(kind):
    if kind == 'settings':
        return settings_document()[:-len(' window_height="522"/>')]
    text = preset_text() if kind == 'preset' else state_document()
    return text[:text.index('global_swing=')]


def many_attributes(kind):
    # 5 MB: 400,000 distinct attribute names.
    return '<TZORVANEFREE ' + ' '.join(f'a{i}="{i}"' for i in range(400000)) + '></TZORVANEFREE>'


OUT_OF_RANGE = {'global_transp': '1e400', 'global_swing': '-1e400', 'seqtype': '1e308', 'global_clock': 'inf',
                'global_root': 'nan', 'hexa_pitch_step0': '1e400', 'hexa_prob1': '1e400', 'hexa_velorange1': '-1e400'}
CLAMPED = {'global_transp': '1', 'global_swing': '0', 'seqtype': '1', 'global_clock': '1',
           'global_root': '0', 'hexa_pitch_step0': '1', 'hexa_prob1': '1', 'hexa_velorange1': '0'}


# The editor size the out-of-range settings file must give: both numbers held to the int range.
SETTINGS_SIZE = '2147483647x-2147483648'


def with_values(text, values):
    for name, value in values.items():
        text = re.sub(rf'\b{name}="[^"]*"', f'{name}="{value}"', text)
    return text


def out_of_range(kind):
    if kind == 'settings':
        return '<TZORVANEFREE presetLocation="/presets" window_width="1e400" window_height="-1e400"/>'
    return with_values(preset_text() if kind == 'preset' else state_document(), OUT_OF_RANGE)


# name: (builder, kinds it applies to, refused)
CASES = {
    'entity-recursion':      (entity_recursion, ('chunk', 'preset', 'settings'), True),
    'nesting-5000':          (nesting(5000), ('chunk', 'preset', 'settings'), True),
    'nesting-40000':         (nesting(40000), ('chunk', 'preset', 'settings'), True),
    'cut-in-root-start-tag': (cut_in_root_start_tag, ('chunk', 'preset', 'settings'), True),
    'many-attributes-5mb':   (many_attributes, ('chunk', 'preset', 'settings'), True),
    'out-of-range-numbers':  (out_of_range, ('chunk', 'preset', 'settings'), False),
}


def input_bytes(kind, name):
    text = CASES[name][0](kind).encode('utf-8')
    if kind == 'chunk':
        if name == 'cut-in-root-start-tag':
            # The whole document, with a length field that ends it inside the root's start tag.
            whole = state_document().encode('utf-8')
            return b'VC2!' + struct.pack('<I', len(text)) + whole + b'\0'
        return b'VC2!' + struct.pack('<I', len(text)) + text + b'\0'
    return text if text.startswith(b'<?xml') else DECLARATION.encode('utf-8') + text


def run(args, timeout=120, cwd=None):
    result = subprocess.run(args, capture_output=True, text=True, errors='replace', timeout=timeout, cwd=cwd)
    if result.returncode < 0:
        sys.exit(f'crashed with signal {-result.returncode}:\n{result.stderr[-3000:]}')
    return result


def check_preset(name, render, folder):
    refused = CASES[name][2]
    path = os.path.join(folder, 'input.tzpreset')
    with open(path, 'wb') as f:
        f.write(input_bytes('preset', name))

    result = run([render, '--preset', 'input.tzpreset', '--seed', '3', '--bars', '1', '--out', 'input.mid'], cwd=folder)
    if refused:
        if result.returncode == 0 or 'input.tzpreset' not in result.stderr or os.path.exists(os.path.join(folder, 'input.mid')):
            sys.exit(f'a refused preset was not reported as refused:\n{result.stderr}')
        if 'is not a TZ-Orvane_free preset' not in result.stderr and 'is too large' not in result.stderr:
            sys.exit(f'the message does not say why:\n{result.stderr}')
        print(result.stderr.strip())
        return

    # Accepted: out-of-range numbers play exactly as the range ends they are held to.
    if result.returncode != 0:
        sys.exit(f'the preset was refused:\n{result.stderr}')
    with open(os.path.join(folder, 'clamped.tzpreset'), 'w', encoding='utf-8') as f:
        f.write(with_values(preset_text(), CLAMPED))
    reference = run([render, '--preset', 'clamped.tzpreset', '--seed', '3', '--bars', '1', '--out', 'clamped.mid'], cwd=folder)
    if reference.returncode != 0:
        sys.exit(reference.stderr)
    with open(os.path.join(folder, 'input.mid'), 'rb') as a, open(os.path.join(folder, 'clamped.mid'), 'rb') as b:
        if a.read() != b.read():
            sys.exit('out-of-range numbers did not play as the range ends')


def main():
    if sys.argv[1] == '--list':
        for name, (_, kinds, _) in CASES.items():
            for kind in kinds:
                print(f'{kind}/{name}')
        return

    kind, name, tool = sys.argv[1:4]
    refused = CASES[name][2]
    with tempfile.TemporaryDirectory() as folder:
        if kind == 'preset':
            check_preset(name, tool, folder)
            return

        path = os.path.join(folder, 'input')
        if kind == 'settings':
            os.mkdir(os.path.join(folder, 'Velmora'))
            path = os.path.join(folder, 'Velmora', 'TZ-Orvane_free.settings')
        with open(path, 'wb') as f:
            f.write(input_bytes(kind, name))

        args = [tool, sys.argv[4], path] if kind == 'chunk' else [tool, os.path.dirname(path)]
        args.append('refused' if refused else 'accepted')
        if not refused and kind == 'chunk':
            # What the numbers must read as: the document with each held to its range end.
            reference = os.path.join(folder, 'reference')
            with open(reference, 'wb') as f:
                text = with_values(state_document(), CLAMPED).encode('utf-8')
                f.write(b'VC2!' + struct.pack('<I', len(text)) + text + b'\0')
            args.append(reference)
        if not refused and kind == 'settings':
            args.append(SETTINGS_SIZE)
        result = run(args)
        sys.stdout.write(result.stdout)
        if result.returncode != 0:
            sys.exit(result.stderr or f'exit code {result.returncode}')


if __name__ == '__main__':
    main()
