#pragma once

#include "TzCLAF_Base.h"

// On/off switch drawn as the power symbol (an open ring with a stem through its gap), in the
// "on" or "off" button colour. The button's text is not drawn.
class TzCLAF_PowerButton : public TzCLAF_Base
{
public:
    TzCLAF_PowerButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    // Square the ring is drawn in, and the stem, for a button with the given local bounds.
    static juce::Rectangle<float> ringSquare (juce::Rectangle<int> bounds);
    static juce::Rectangle<int> stemArea (juce::Rectangle<int> bounds);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_PowerButton)
};
