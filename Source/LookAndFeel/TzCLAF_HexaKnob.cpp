#include "TzCLAF_HexaKnob.h"

void TzCLAF_HexaKnob::updateGeometry (int x, int y, int width, int height,
                                      float startAngle, float endAngle, juce::Slider& slider)
{
    cachedWidth = width;
    arcColour = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    dotColour = slider.findColour (juce::Slider::rotarySliderFillColourId);

    // The inset and the line grow with the knob. A fixed 10-pixel inset left no arc at all on the
    // knobs of the smallest editor and pushed the dot onto the note name in the middle at the
    // default size; with 4 % the arc runs just inside the position ring, clear of the name.
    const auto side = (float) juce::jmin (width, height);
    bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (juce::jmax (1.0f, side * 0.04f));
    radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
    lineWidth = juce::jlimit (1.0f, 2.0f, radius * 0.12f);
    arcRadius = radius - lineWidth * 0.5f;
    dotDiameter = lineWidth * 4.0f;

    arcPath.clear();
    arcPath.addCentredArc (bounds.getCentreX(), bounds.getCentreY(), arcRadius, arcRadius,
                           0.0f, startAngle, endAngle, true);
}

void TzCLAF_HexaKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPos, float startAngle, float endAngle, juce::Slider& slider)
{
    drawKnob (g, x, y, width, height, sliderPos, startAngle, endAngle, slider, slider.isMouseOverOrDragging());
}

void TzCLAF_HexaKnob::drawKnob (juce::Graphics& g, int x, int y, int width, int height,
                                float sliderPos, float startAngle, float endAngle,
                                juce::Slider& slider, bool pointerOverOrDragging)
{
    if (width != cachedWidth)
        updateGeometry (x, y, width, height, startAngle, endAngle, slider);

    const auto angle = startAngle + sliderPos * (endAngle - startAngle);

    g.setColour (arcColour.withAlpha (pointerOverOrDragging ? 0.8f : 0.25f));
    g.strokePath (arcPath, juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));

    const juce::Point<float> dotCentre (bounds.getCentreX() + arcRadius * std::cos (angle - juce::MathConstants<float>::halfPi),
                                        bounds.getCentreY() + arcRadius * std::sin (angle - juce::MathConstants<float>::halfPi));

    g.setColour (dotColour);
    g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre (dotCentre));
}
