#pragma once

#include "TzCLAF_Base.h"

// Pitch knob of the hexa panel: a thin arc over the whole travel and a dot riding on it. The arc
// brightens while the knob is hovered or dragged.
class TzCLAF_HexaKnob : public TzCLAF_Base
{
public:
    TzCLAF_HexaKnob() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // The same drawing with the pointer state given instead of read from the slider, so a knob
    // can be rendered hovered without a mouse (snapshots, tests).
    void drawKnob (juce::Graphics&, int x, int y, int width, int height,
                   float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                   juce::Slider&, bool pointerOverOrDragging);

private:
    void updateGeometry (int x, int y, int width, int height, float startAngle, float endAngle, juce::Slider&);

    // Geometry and colours are cached per width: the seven knobs of a panel share one size, and
    // their colours are set once before the first paint. A colour change therefore only shows
    // after the next resize.
    int cachedWidth = 0;
    juce::Colour arcColour, dotColour;
    juce::Rectangle<float> bounds;
    float radius = 0.0f, lineWidth = 0.0f, arcRadius = 0.0f, dotDiameter = 0.0f;
    juce::Path arcPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_HexaKnob)
};
