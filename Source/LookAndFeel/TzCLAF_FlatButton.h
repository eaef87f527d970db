#pragma once

#include "TzCLAF_Base.h"

// Flat text button of the settings panels (octave, pattern and sync selectors). Its text size is
// tuned per control by the button text or component name, so one look serves all of them.
class TzCLAF_FlatButton : public TzCLAF_Base
{
public:
    TzCLAF_FlatButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Fraction of the text area's height used as font height for this button.
    static float textHeightFactor (const juce::TextButton&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_FlatButton)
};
