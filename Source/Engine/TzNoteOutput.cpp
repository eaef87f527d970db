#include "Engine/TzNoteOutput.h"

#include <cstring>

namespace
{
// The bytes juce::MidiMessage::noteOn and noteOff make: channels 1 to 16, notes 0 to 127.
juce::uint8 statusByte (int kind, int channel) noexcept  { return (juce::uint8) (kind | juce::jlimit (0, 15, channel - 1)); }
}

void TzNoteOutput::beginBlock (juce::MidiBuffer* newBuffer, TzPlayedNoteRecorder* newRecorder) noexcept
{
    jassert (newBuffer == nullptr || newBuffer->isEmpty());
    buffer = newBuffer;
    recorder = newBuffer != nullptr ? newRecorder : nullptr;
    lastSamplePosition = 0;
}

void TzNoteOutput::noteOn (int channel, int note, juce::uint8 velocity, int samplePosition) noexcept
{
    const auto status = statusByte (0x90, channel);
    add (status, note & 127, velocity, samplePosition);

    if (recorder != nullptr)
        recorder->noteOn (samplePosition, (status & 0x0f) + 1, note & 127, velocity);
}

void TzNoteOutput::noteOff (int channel, int note, int samplePosition) noexcept
{
    const auto status = statusByte (0x80, channel);
    add (status, note & 127, 0, samplePosition);

    if (recorder != nullptr)
        recorder->noteOff (samplePosition, (status & 0x0f) + 1, note & 127);
}

void TzNoteOutput::add (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept
{
    if (buffer == nullptr)
        return;

    const juce::uint8 bytes[] { status, (juce::uint8) note, velocity };

    // An event at or after the buffer's last one, nearly every event a block sends, goes at its
    // end in the form juce::MidiBuffer keeps (sample, size, bytes), as addEvent would put it
    // there; addEvent itself first walks every event already in the buffer to find the place.
    // One that lands earlier (a note whose gate ends before an older note's) is inserted by it.
    if (samplePosition < lastSamplePosition)
    {
        buffer->addEvent (bytes, (int) sizeof (bytes), samplePosition);
        return;
    }

    const auto sample = (juce::int32) samplePosition;
    const auto size = (juce::uint16) sizeof (bytes);
    juce::uint8 event[sizeof (sample) + sizeof (size) + sizeof (bytes)];
    std::memcpy (event, &sample, sizeof (sample));
    std::memcpy (event + sizeof (sample), &size, sizeof (size));
    std::memcpy (event + sizeof (sample) + sizeof (size), bytes, sizeof (bytes));
    buffer->data.addArray (static_cast<const juce::uint8*> (event), (int) sizeof (event));

    lastSamplePosition = samplePosition;
}
