#include "Engine/TzMidiKeyControl.h"
#include "Model/TzParamTable.h"

TzMidiKeyControl::TzMidiKeyControl() = default;

void TzMidiKeyControl::fillKeyMap()
{
    keyMap.fill ({});

    for (int k = 0; k <= 11; ++k)
        keyMap[(size_t) (36 + k)] = { TzParamTable::patternSnapshot, (float) k / 11.0f };

    for (int k = 0; k <= 24; ++k)
        keyMap[(size_t) (60 + k)] = { TzParamTable::globalTranspose, (float) k / 24.0f };
}

void TzMidiKeyControl::collect (const juce::MidiBuffer& incoming)
{
    if (! enabled.load (std::memory_order_relaxed))
        return;

    // MidiBuffer keeps its events sorted by sample position, so iterating is arrival order. The
    // raw bytes are read in place: building a juce::MidiMessage would allocate for a SysEx.
    for (const auto metadata : incoming)
    {
        const auto* bytes = metadata.data;
        if (metadata.numBytes >= 3 && (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0)
            noteQueue.push (bytes[1] & 0x7f);
    }
}
