#pragma once

#include "TzCLAF_Base.h"

// Two-line toggle that shows which of its two modes is active: "PTTRN" above, "MIDI" below, the
// active half filled in the "on" colour. Off means pattern mode (upper half lit), on means MIDI.
class TzCLAF_PatternMidiButton : public TzCLAF_Base
{
public:
    TzCLAF_PatternMidiButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Upper and lower halves for a button with the given local bounds.
    static juce::Rectangle<int> upperHalf (juce::Rectangle<int> bounds);
    static juce::Rectangle<int> lowerHalf (juce::Rectangle<int> bounds);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_PatternMidiButton)
};
