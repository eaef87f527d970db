#pragma once

#include "TzCLAF_Base.h"
#include "TzButtonShapes.h"

// Shaded button of the plug-in menu bar. The texts "<" and ">" (the preset steppers) are drawn as
// arrow triangles; any other text is drawn as text in a fixed light grey.
class TzCLAF_MenuButton2 : public TzCLAF_Base
{
public:
    TzCLAF_MenuButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr juce::uint32 textColour = 0xffdddddd;

private:
    TzShadedButtonShape shape;
    juce::Path leftArrow, rightArrow;
    int arrowWidth = -1, arrowHeight = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_MenuButton2)
};
