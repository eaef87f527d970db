#include "TzCLAF_HexaSlider.h"

void TzCLAF_HexaSlider::updateGeometry (int width, int height, juce::Slider& slider)
{
    cachedWidth = width;
    cachedHeight = height;

    // The slider's own bounds, not the drawing area JUCE passes in: a linear slider's area is
    // inset by the thumb radius, but these bars use the full height.
    bounds = slider.getLocalBounds();
    barArea = bounds.reduced ((int) ((float) bounds.getWidth() * 0.13f), 0);
    handle = barArea.withHeight ((int) ((float) bounds.getHeight() * 0.035f));
    handleColour = slider.findColour (juce::Slider::thumbColourId);
}

namespace
{
    const juce::Identifier heldProperty ("tzBarHeld");
}

juce::Slider::SliderLayout TzCLAF_HexaSlider::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

void TzCLAF_HexaSlider::setHeld (juce::Slider& slider, bool held)
{
    if (isHeld (slider) == held)
        return;

    slider.getProperties().set (heldProperty, held);
    slider.repaint();
}

bool TzCLAF_HexaSlider::isHeld (const juce::Slider& slider)
{
    return (bool) slider.getProperties().getWithDefault (heldProperty, false);
}

void TzCLAF_HexaSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height,
                                          float, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawBar (g, width, height, slider, slider.isMouseButtonDown() || isHeld (slider));
}

void TzCLAF_HexaSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int,
                                                    float, float, float, juce::Slider::SliderStyle, juce::Slider&)
{
}

void TzCLAF_HexaSlider::drawBar (juce::Graphics& g, int width, int height, juce::Slider& slider, bool mouseButtonDown)
{
    if (width != cachedWidth || height != cachedHeight)
        updateGeometry (width, height, slider);

    const auto h = bounds.getHeight();
    const auto value = slider.getValue();
    const auto top = (int) ((double) h * juce::jmax (0.0, 1.0 - value));

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (barArea.getX(), top, barArea.getWidth(), h - top);

    // The handle never leaves the bar area, so at 0 it rests on the bottom edge.
    const auto handleTop = juce::jmin (top, barArea.getHeight() - handle.getHeight());
    g.setColour (handleColour.withAlpha (mouseButtonDown ? 1.0f : 0.8f));
    g.fillRect (handle.withY (handleTop));
}

juce::Font TzCLAF_HexaSlider::getSliderPopupFont (juce::Slider& slider)
{
    // A bar is tall and narrow: its width, not its height, sets the bubble text.
    return { TzFontNames::robotMedium, juce::jmax (10.0f, (float) slider.getWidth() * 0.5f), juce::Font::bold };
}
