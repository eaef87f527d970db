#pragma once

#include "Engine/TzPlayedNoteRecorder.h"

// Feeds a recorder one block whose output is already final, read back out of the MIDI buffer:
// the recorder's own tests drive it with hand-made buffers, and the note output's tests use it
// as the reference for what recording as the notes are written must give.
namespace tztest
{
inline void recordFromBuffer (TzPlayedNoteRecorder& recorder, const TzTransportFollower::Transport& transport,
                              int numSamples, double sampleRate, const juce::MidiBuffer& output)
{
    recorder.beginBlock (transport, numSamples, sampleRate);

    for (const auto metadata : output)
    {
        // A note-on of velocity 0 is a note-off, as juce::MidiMessage reads it.
        if (metadata.numBytes < 3)
            continue;
        const int status = metadata.data[0] & 0xf0;
        const int channel = (metadata.data[0] & 0x0f) + 1;
        const int note = metadata.data[1];
        const int velocity = metadata.data[2];

        if (status == 0x90 && velocity != 0)
            recorder.noteOn (metadata.samplePosition, channel, note, velocity);
        else if (status == 0x90 || status == 0x80)
            recorder.noteOff (metadata.samplePosition, channel, note);
    }

    recorder.endBlock();
}
} // namespace tztest
