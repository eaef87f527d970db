#pragma once

#include "Engine/TzPlayedNoteRecorder.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <cstring>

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

    void noteOn (int channel, int note, juce::uint8 velocity, int samplePosition) noexcept
    {
        const auto status = statusByte (0x90, channel);
        add (status, note & 127, velocity, samplePosition);

        if (recorder != nullptr)
            recorder->noteOn (samplePosition, (status & 0x0f) + 1, note & 127, velocity);
    }

    void noteOff (int channel, int note, int samplePosition) noexcept
    {
        const auto status = statusByte (0x80, channel);
        add (status, note & 127, 0, samplePosition);

        if (recorder != nullptr)
            recorder->noteOff (samplePosition, (status & 0x0f) + 1, note & 127);
    }

private:
    // The bytes juce::MidiMessage::noteOn and noteOff make: channels 1 to 16, notes 0 to 127.
    static juce::uint8 statusByte (int kind, int channel) noexcept  { return (juce::uint8) (kind | juce::jlimit (0, 15, channel - 1)); }

    void add (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept
    {
        if (buffer == nullptr)
            return;

        if (samplePosition < lastSamplePosition)
            insertInTimeOrder (status, note, velocity, samplePosition);
        else
            append (status, note, velocity, samplePosition);
    }

    void append (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept;
    void insertInTimeOrder (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept;

    juce::MidiBuffer* buffer = nullptr;
    TzPlayedNoteRecorder* recorder = nullptr;
    int lastSamplePosition = 0;
};

inline void TzNoteOutput::append (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept
{
    // An event at or after the buffer's last one, nearly every event a block sends, goes at its
    // end, written the way addEvent writes it: the sample as an int32, the size as a uint16,
    // then the bytes. addEvent itself would first walk every event already in the buffer.
    //
    // The event is put together in registers and copied whole: assembled from separately
    // stored bytes, the copy could not read them before those stores complete, which stalls
    // every event.
    constexpr int numBytes = 3;
    juce::uint8 event[sizeof (juce::int32) + sizeof (juce::uint16) + numBytes];

   #if JUCE_LITTLE_ENDIAN
    const auto head = (std::uint64_t) (juce::uint32) samplePosition | ((std::uint64_t) numBytes << 32)
                    | ((std::uint64_t) status << 48) | ((std::uint64_t) (juce::uint8) note << 56);
    std::memcpy (event, &head, sizeof (head));
   #else
    juce::writeUnaligned<juce::int32> (event, samplePosition);
    juce::writeUnaligned<juce::uint16> (event + sizeof (juce::int32), (juce::uint16) numBytes);
    event[6] = status;
    event[7] = (juce::uint8) note;
   #endif
    event[8] = velocity;

    buffer->data.addArray (static_cast<const juce::uint8*> (event), (int) sizeof (event));
    lastSamplePosition = samplePosition;
}
