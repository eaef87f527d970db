#pragma once

#include "TzCLAF_Base.h"

// A rotary slider shown as a number box: the value as text, formatted according to the slider's
// component name, with corner brackets that appear while the pointer is over it.
class TzCLAF_NumbBoxSlider : public TzCLAF_Base
{
public:
    juce::Font getSliderPopupFont (juce::Slider&) override;
    TzCLAF_NumbBoxSlider() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // The number box with the pointer state given instead of read from the slider.
    void drawNumberBox (juce::Graphics&, int width, int height, juce::Slider&, bool pointerOverOrDragging);

    // The text shown for a value of a slider with the given component name.
    static juce::String textForValue (const juce::String& componentName, double value);

private:
    void updateGeometry (int width, int height, const juce::Slider&);

    int cachedWidth = 0;
    juce::Rectangle<int> bounds;
    juce::Path bracketPath;
    float bracketLineWidth = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_NumbBoxSlider)
};
