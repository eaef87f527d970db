#include "Engine/TzNoteOutput.h"

void TzNoteOutput::beginBlock (juce::MidiBuffer* newBuffer, TzPlayedNoteRecorder* newRecorder) noexcept
{
    jassert (newBuffer == nullptr || newBuffer->isEmpty());
    buffer = newBuffer;
    recorder = newBuffer != nullptr ? newRecorder : nullptr;
    lastSamplePosition = 0;
}

void TzNoteOutput::insertInTimeOrder (juce::uint8 status, int note, juce::uint8 velocity, int samplePosition) noexcept
{
    // An event that lands before the buffer's last one (a note whose gate ends before an older
    // note's) is placed by addEvent, which walks the buffer to find its place.
    const juce::uint8 bytes[] { status, (juce::uint8) note, velocity };
    buffer->addEvent (bytes, (int) sizeof (bytes), samplePosition);
}
