#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// The 58 host parameters: ids, display names (also their labels), ranges and defaults, in the
// order the host sees them. Every range starts at 0, so a normalised value is value / range end.
class TzParamTable
{
public:
    static constexpr int numParameters = 58;

    // Indices that other parts of the plug-in address directly.
    enum Index
    {
        seqType = 0,
        firstPatternParameter = 1,  // "hexa_pitch_step0"
        lastPatternParameter = 29,  // "hexa_prob1"
        patternSnapshot = 30,
        chainerOnOff = 31,
        chainerSize = 32,
        chainerSpeed = 33,
        chainerStep1 = 34,
        midiInputOnOff = 50,
        midiMute = 51,
        globalOctave = 52,
        globalTranspose = 53,
        globalSwing = 54,
        globalRoot = 55,
        globalScale = 56,
        globalClock = 57
    };

    static constexpr int numPatternParameters = lastPatternParameter - firstPatternParameter + 1;

    TzParamTable();

    const juce::String& getId (int index) const        { return ids[(size_t) index]; }
    const juce::String& getName (int index) const      { return names[(size_t) index]; }
    const juce::NormalisableRange<float>& getRange (int index) const { return ranges[(size_t) index]; }
    float getDefault (int index) const                 { return defaults[(size_t) index]; }
    float getRangeEnd (int index) const                { return ranges[(size_t) index].end; }

    // -1 for an unknown id.
    int indexOf (const juce::String& id) const;

private:
    void add (int index, const juce::String& id, const juce::String& name, float end, float interval, float defaultValue);

    std::array<juce::String, numParameters> ids, names;
    std::array<juce::NormalisableRange<float>, numParameters> ranges;
    std::array<float, numParameters> defaults {};
};
