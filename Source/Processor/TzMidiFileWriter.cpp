#include "Processor/TzMidiFileWriter.h"
#include "Presets/TzPresetFileIO.h"

#include <algorithm>
#include <cmath>

namespace
{
// JUCE's own time signature event carries 1 MIDI clock per metronome click and 96 32nd notes per
// quarter; readers that honour those two bytes then count beats wrongly. A click on every beat of
// the denominator (24 clocks to the quarter) and 8 32nd notes to the quarter are the standard's.
juce::MidiMessage timeSignatureEvent (int numerator, int denominator)
{
    int power = 0;
    while ((1 << (power + 1)) <= juce::jlimit (1, 128, denominator))
        ++power;
    const auto clocksPerClick = juce::jmax (1, 96 >> power);
    const juce::uint8 bytes[] { 0xff, 0x58, 0x04, (juce::uint8) juce::jlimit (1, 255, numerator), (juce::uint8) power,
                                (juce::uint8) clocksPerClick, 8 };
    return juce::MidiMessage (bytes, (int) sizeof (bytes));
}
} // namespace

juce::MidiFile tzmidifile::build (const TzMidiClip& clip)
{
    const auto toTicks = [] (double quarters) { return (double) std::llround (quarters * ticksPerQuarterNote); };

    struct Placed { double tick; bool on; juce::MidiMessage message; };
    std::vector<Placed> placed;
    placed.reserve (clip.notes.size() * 2);

    double lastTick = toTicks (clip.lengthInQuarters);
    for (const auto& n : clip.notes)
    {
        const int channel = juce::jlimit (1, 16, n.channel);
        const int note = juce::jlimit (0, 127, n.note);
        const double on = toTicks (n.start);
        const double off = std::max (on, toTicks (n.start + n.length));
        placed.push_back ({ on, true, juce::MidiMessage::noteOn (channel, note, (juce::uint8) juce::jlimit (1, 127, n.velocity)) });
        placed.push_back ({ off, false, juce::MidiMessage::noteOff (channel, note) });
        lastTick = std::max (lastTick, off);
    }

    // At one tick a note ends before the next one starts, so a repeated pitch is heard twice.
    std::stable_sort (placed.begin(), placed.end(), [] (const Placed& a, const Placed& b)
    {
        return a.tick != b.tick ? a.tick < b.tick : (! a.on && b.on);
    });

    const double tempo = clip.tempo > 0.0 ? clip.tempo : 120.0;
    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / tempo)), 0.0);
    tempoTrack.addEvent (timeSignatureEvent (clip.numerator, clip.denominator), 0.0);
    tempoTrack.addEvent (juce::MidiMessage::endOfTrack(), lastTick);

    juce::MidiMessageSequence noteTrack;
    for (auto& p : placed)
    {
        p.message.setTimeStamp (p.tick);
        noteTrack.addEvent (p.message);
    }
    noteTrack.updateMatchedPairs();
    noteTrack.addEvent (juce::MidiMessage::endOfTrack(), lastTick);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (tempoTrack);
    file.addTrack (noteTrack);
    return file;
}

juce::Result tzmidifile::write (const TzMidiClip& clip, const juce::File& target)
{
    juce::MemoryBlock data;
    {
        juce::MemoryOutputStream stream (data, false);
        if (! build (clip).writeTo (stream, 1))
            return juce::Result::fail ("the MIDI data could not be put together");
    }
    return tzfiles::writeReplacing (target, data);
}
