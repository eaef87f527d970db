#include "Engine/TzNoteOutput.h"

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

    constexpr int numBytes = 3;

    // An event at or after the buffer's last one, nearly every event a block sends, goes at its
    // end, written the way addEvent writes it (sample, size, bytes); addEvent itself first walks
    // every event already in the buffer to find its place. One that lands earlier (a note whose
    // gate ends before an older note's) is placed by addEvent.
    if (samplePosition < lastSamplePosition)
    {
        const juce::uint8 bytes[numBytes] { status, (juce::uint8) note, velocity };
        buffer->addEvent (bytes, numBytes, samplePosition);
        return;
    }

    auto& data = buffer->data;
    const int end = data.size();
    data.insertMultiple (end, 0, (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + numBytes);

    // Each field is stored whole: a copy assembled from separately stored bytes could not be read
    // back before those stores complete, which stalls every event.
    auto* event = data.begin() + end;
    juce::writeUnaligned<juce::int32> (event, samplePosition);
    juce::writeUnaligned<juce::uint16> (event + sizeof (juce::int32), (juce::uint16) numBytes);
    auto* bytes = event + sizeof (juce::int32) + sizeof (juce::uint16);
    bytes[0] = status;
    bytes[1] = (juce::uint8) note;
    bytes[2] = velocity;

    lastSamplePosition = samplePosition;
}
