#include "Model/TzSeqUnitBase.h"
#include "Model/DivisionTable.h"

namespace
{
// The three bytes juce::MidiMessage::noteOn and noteOff make, written straight into the buffer:
// building and parsing a MidiMessage costs more than the rest of the event on every step.
void addNoteEvent (juce::MidiBuffer& midiOut, int status, int channel, int note, juce::uint8 velocity, int sampleOffset)
{
    const juce::uint8 bytes[] { (juce::uint8) (status | juce::jlimit (0, 15, channel - 1)), (juce::uint8) (note & 127), velocity };
    midiOut.addEvent (bytes, (int) sizeof (bytes), sampleOffset);
}
} // namespace

TzSeqUnitBase::TzSeqUnitBase()
{
    updateTiming();
}

void TzSeqUnitBase::setSampleRate (double rate)
{
    sampleRate = rate;
    inverseSampleRate = 1.0 / rate;
    updateTiming();
}

void TzSeqUnitBase::setTempo (double bpm)
{
    tempo = bpm;
    updateTiming();
}

void TzSeqUnitBase::updateTiming()
{
    // A gate phase of 1 is one step; it follows tempo and division only, so swing never changes
    // note lengths.
    appliedDivisionIndex = divisionIndex.load();
    const auto& division = tzDivisionAt (appliedDivisionIndex);
    const double stepSeconds = (60.0 / tempo) * 4.0 * division.bars * 0.0625;
    gatePhaseIncrement = (1.0 / stepSeconds) * division.factor * inverseSampleRate;
}

void TzSeqUnitBase::applyPendingTiming()
{
    if (divisionIndex.load (std::memory_order_relaxed) != appliedDivisionIndex)
        updateTiming();
}

void TzSeqUnitBase::sendNoteOn (juce::MidiBuffer& midiOut, int note, float velocity, int channel, int sampleOffset, ActiveNoteList& activeNotes)
{
    addNoteEvent (midiOut, 0x90, channel, note, juce::MidiMessage::floatValueToMidiByte (velocity), sampleOffset);
    activeNotes.append (channel, note);
}

void TzSeqUnitBase::sendNoteOff (juce::MidiBuffer& midiOut, int note, int channel, int sampleOffset, ActiveNoteList& activeNotes)
{
    addNoteEvent (midiOut, 0x80, channel, note, 0, sampleOffset);
    activeNotes.remove (channel, note);
}
