#include "Engine/TzMidiKeyControl.h"
#include "Model/TzParamTable.h"

TzMidiKeyControl::TzMidiKeyControl() = default;

void TzMidiKeyControl::fillKeyMap()
{
    keyMap.fill ({});

    // One key per value of the control, from its lowest.
    auto mapKeys = [this] (int firstKey, int parameterIndex)
    {
        const auto end = TzParamTable::getRangeEnd (parameterIndex);
        for (int k = 0; (float) k <= end; ++k)
            keyMap[(size_t) (firstKey + k)] = { parameterIndex, (float) k / end };
    };

    mapKeys (36, TzParamTable::patternSnapshot);
    mapKeys (60, TzParamTable::globalTranspose);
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
