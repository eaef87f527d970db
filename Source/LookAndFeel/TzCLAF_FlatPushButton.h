#pragma once

#include "TzCLAF_Base.h"

// Flat momentary button of the pattern chainer: it shows its "on" colours while held down rather
// than while toggled, and tints only under the pointer.
class TzCLAF_FlatPushButton : public TzCLAF_Base
{
public:
    TzCLAF_FlatPushButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static float textHeightFactor (const juce::TextButton&);

    // A button property naming the text its size is fitted to (default: its own text). Texts
    // are made smaller, never squeezed, to fit the button.
    static inline const juce::Identifier widestTextProperty { "widestText" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_FlatPushButton)
};
