#pragma once

#include <juce_core/juce_core.h>
#include <array>

// The processor publishes its scale quantizer as text: twelve "pitchClass_target" pairs joined by
// "_" ("0_0_1_0_2_2_..."). Panels that show notes keep a pitch-class map and update it from that
// text; keys outside 0..11 are ignored so a damaged text cannot write past the map.
namespace tzscalemap
{
    using PitchClassMap = std::array<int, 12>;

    inline PitchClassMap identity()
    {
        PitchClassMap map {};
        for (int i = 0; i < 12; ++i)
            map[(size_t) i] = i;
        return map;
    }

    // Reads the first twelve pairs; a missing token reads as 0.
    inline void apply (const juce::String& text, PitchClassMap& map)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, "_", "\"");

        for (int i = 0; i < 24; i += 2)
        {
            const int key = tokens[i].getIntValue();
            const int value = tokens[i + 1].getIntValue();

            if (key >= 0 && key < 12)
                map[(size_t) key] = value;
        }
    }

    // A target pitch class brought into 0..11.
    inline int wrap (int pitchClass) noexcept
    {
        return ((pitchClass % 12) + 12) % 12;
    }
}
