#include "Processor/TzMidiFileWriter.h"
#include "Presets/TzPresetFileIO.h"

#include <algorithm>
#include <cmath>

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
    tempoTrack.addEvent (juce::MidiMessage::timeSignatureMetaEvent (juce::jlimit (1, 255, clip.numerator),
                                                                    juce::jlimit (1, 128, clip.denominator)), 0.0);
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
