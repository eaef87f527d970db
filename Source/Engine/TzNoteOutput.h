#pragma once

#include "Engine/TzPlayedNoteRecorder.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Where the note events of a block go: into the host's MIDI buffer and the record of played
// notes, or nowhere (what the unit plays while MIDI is muted). Each block's output goes through
// one of these, so it knows the buffer holds nothing but what it wrote.
class TzNoteOutput
{
public:
    // Audio thread, before the block's first note: `buffer` is empty, takes nothing else until
    // the block ends, and `recorder` (if any) has begun the block. Without a buffer, notes are
    // dropped.
    void beginBlock (juce::MidiBuffer* buffer, TzPlayedNoteRecorder* recorder) noexcept;

    void noteOn (int channel, int note, juce::uint8 velocity, int samplePosition) noexcept;
    void noteOff (int channel, int note, int samplePosition) noexcept;

private:
    void add (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept;

    juce::MidiBuffer* buffer = nullptr;
    TzPlayedNoteRecorder* recorder = nullptr;
    int lastSamplePosition = 0;
};
