#pragma once

#include "TzCLAF_Base.h"

// Small square text button of the hexa panel's randomise/reset pairs: an outline that firms up
// under the pointer, filled only while held down.
class TzCLAF_RndRstButton : public TzCLAF_Base
{
public:
    TzCLAF_RndRstButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_RndRstButton)
};
