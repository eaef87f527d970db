#pragma once

#include "TzCLAF_Base.h"

// A slot of the sequence-type strip. A lit slot is a faint wash between two bright vertical bars;
// an unlit slot draws no background, so the strip's own fill shows through.
class TzOrvane_CLAF_SeqModeButton : public TzCLAF_Base
{
public:
    TzOrvane_CLAF_SeqModeButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_CLAF_SeqModeButton)
};
