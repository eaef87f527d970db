#pragma once

#include "TzCLAF_Base.h"

// One bar of a hexa multi-slider: filled from the bottom up to the value, with a thin handle at
// its top that firms up while the bar is being dragged. The parameters drawn this way run 0 to 1.
class TzCLAF_HexaSlider : public TzCLAF_Base
{
public:
    juce::Font getSliderPopupFont (juce::Slider&) override;
    TzCLAF_HexaSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

    // The bar's value range spans the slider's whole height, as the drawn bar does, so a press
    // puts the bar's top on the pointer's row (the stock layout insets it by the thumb radius).
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // The bar with the mouse-button state given instead of read from the slider.
    void drawBar (juce::Graphics&, int width, int height, juce::Slider&, bool mouseButtonDown);

    // Bars whose owner takes the mouse for them never see their own button held; the owner marks
    // the bar it is dragging instead, and the handle firms up for it as for a held button.
    static void setHeld (juce::Slider&, bool held);
    static bool isHeld (const juce::Slider&);

private:
    void updateGeometry (int width, int height, juce::Slider&);

    int cachedWidth = 0, cachedHeight = 0;
    juce::Rectangle<int> bounds, barArea, handle;
    juce::Colour handleColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_HexaSlider)
};
