#pragma once

#include "TzCLAF_Base.h"

// Draws nothing at all: for sliders that only hold a value for the editor, or that lie invisibly
// under other controls and take their mouse input. The slider keeps its size, mouse handling and
// value; only its painting is suppressed.
class TzCLAF_CtrlSlider : public TzCLAF_Base
{
public:
    TzCLAF_CtrlSlider() = default;

    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                           juce::Slider::SliderStyle, juce::Slider&) override {}

    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override {}

    void drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float,
                                juce::Slider::SliderStyle, juce::Slider&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_CtrlSlider)
};
