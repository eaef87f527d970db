"""Reading the notes of a MIDI file the render tool wrote, with mido (a reader the project does
not write): its second track holds the notes."""
import mido


def heard_lengths(path):
    """Ticks from each note-on to the next note-off of its note."""
    midi = mido.MidiFile(path)
    tick, started, lengths = 0, {}, []
    for message in midi.tracks[1]:
        tick += message.time
        if message.type == 'note_on' and message.velocity > 0:
            started[message.note] = tick
        elif message.type in ('note_off', 'note_on') and message.note in started:
            lengths.append(tick - started.pop(message.note))
    return lengths


def note_ons(path):
    midi = mido.MidiFile(path)
    tick, ons = 0, []
    for message in midi.tracks[1]:
        tick += message.time
        if message.type == 'note_on' and message.velocity > 0:
            ons.append((tick, message.note, message.velocity))
    return midi, ons


def notes(path):
    """(start tick, length in ticks, note) of every note; each must end in its file."""
    midi = mido.MidiFile(path)
    tick, started, found = 0, {}, []
    for message in midi.tracks[1]:
        tick += message.time
        if message.type in ('note_off', 'note_on') and message.note in started:
            on = started.pop(message.note)
            found.append((on, tick - on, message.note))
        if message.type == 'note_on' and message.velocity > 0:
            started[message.note] = tick
    assert not started, 'notes left hanging: %r' % started
    return sorted(found)
