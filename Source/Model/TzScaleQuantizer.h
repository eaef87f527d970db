#pragma once

#include <juce_core/juce_core.h>
#include <array>

// Bends a chromatic note onto one of 24 scales anchored at a root. The tables carry their own
// tie-breaks (most move a foreign degree down, some up), so they are data, not derived.
class TzScaleQuantizer
{
public:
    static constexpr int numScales = 24;

    TzScaleQuantizer();

    // Callers set root or scale, then recalculate.
    int root = 0;
    int scale = 0;

    void recalculate();

    // Callers pass notes at or above the root.
    int quantize (int note) const;

    // "pitchClass_target" pairs in ascending pitch-class order, all joined by "_".
    juce::String getMapText() const;

    static const char* getScaleName (int index);
    static const std::array<int, 12>& getScaleTable (int index);

private:
    std::array<int, 12> degreeMap {};
    std::array<int, 12> pitchClassMap {};
};

// Every note the sequencer plays passes through here, so it is inline.
inline int TzScaleQuantizer::quantize (int note) const
{
    const int d = note - root;
    const int octaves = d / 12;
    const int degree = d - 12 * octaves;

    // Below the root the remainder is negative; such notes are outside the contract, so they
    // keep their octave and take the nearest table entry instead of reading out of bounds.
    return root + 12 * octaves + degreeMap[(size_t) juce::jlimit (0, 11, degree)];
}
