#include "TzCLAF_HexaKnob.h"

void TzCLAF_HexaKnob::updateGeometry (int x, int y, int width, int height,
                                      float startAngle, float endAngle, juce::Slider& slider)
{
    cachedWidth = width;
    arcColour = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    dotColour = slider.findColour (juce::Slider::rotarySliderFillColourId);

    bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (10.0f);
    radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
    lineWidth = juce::jmin (radius * 0.18f, 2.0f);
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
