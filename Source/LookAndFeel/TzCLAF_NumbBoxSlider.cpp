/*
 * Draws a rotary slider as a number box: the slider's name picks how its value is turned into
 * text, and the corner brackets and their line width are cached per width. drawRotarySlider passes
 * the slider's own pointer state to drawNumberBox, which callers can also use with a state of
 * their choosing.
 */
#include "TzCLAF_NumbBoxSlider.h"

juce::String TzCLAF_NumbBoxSlider::textForValue (const juce::String& componentName, double value)
{
    // Shown counting from one: a value of 3 reads "4".
    if (componentName == "step")
        return juce::String (juce::roundToInt (value) + 1);

    // Scaled from 0..1 to 0..127: 0.25 reads "32".
    if (componentName == "velo")
        return juce::String (juce::roundToInt (127.0 * value));

    // Fractions shown as percent: 0.456 reads "46%".
    if (componentName == "gate" || componentName == "acclev" || componentName == "swing")
        return juce::String (juce::roundToInt (100.0 * value)) + "%";

    if (componentName == "transp")
    {
        // Stored 0..24 with 12 as "no transposition".
        const auto semitones = juce::roundToInt (value) - 12;
        // Only positive values get a sign added, since String already prints the minus: 15 reads
        // "+3 st", 9 reads "-3 st", 12 reads "0 st".
        return (semitones > 0 ? "+" : "") + juce::String (semitones) + " st";
    }

    // Any other name: the rounded value with a percent sign.
    return juce::String (juce::roundToInt (value)) + "%";
}

void TzCLAF_NumbBoxSlider::updateGeometry (int width, int height, const juce::Slider& slider)
{
    cachedWidth = width;
    bounds = slider.getLocalBounds();

    const auto bx = (float) bounds.getX();
    const auto by = (float) bounds.getY();
    const auto bw = (float) bounds.getWidth();
    const auto bh = (float) bounds.getHeight();
    // Bracket arm length, 30% of the height in whole pixels: 20 high gives 6.
    const auto c = (float) (int) (bh * 0.3f);

    // Four L-shaped corners, each an open subpath running along one edge into the corner and out
    // along the other.
    bracketPath.clear();
    bracketPath.startNewSubPath (bx, by + c);            bracketPath.lineTo (bx, by);                bracketPath.lineTo (bx + c, by);
    bracketPath.startNewSubPath (bx, by + bh - c);       bracketPath.lineTo (bx, by + bh);           bracketPath.lineTo (bx + c, by + bh);
    bracketPath.startNewSubPath (bx + bw, by + c);       bracketPath.lineTo (bx + bw, by);           bracketPath.lineTo (bx + bw - c, by);
    bracketPath.startNewSubPath (bx + bw, by + bh - c);  bracketPath.lineTo (bx + bw, by + bh);      bracketPath.lineTo (bx + bw - c, by + bh);

    // 9% of the height, never below 1 pixel: 20 high gives 1.8.
    bracketLineWidth = juce::jmax (1.0f, 0.09f * (float) height);
}

void TzCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                             float, float, float, juce::Slider& slider)
{
    drawNumberBox (g, width, height, slider, slider.isMouseOverOrDragging());
}

void TzCLAF_NumbBoxSlider::drawNumberBox (juce::Graphics& g, int width, int height, juce::Slider& slider,
                                          bool pointerOverOrDragging)
{
    // cachedWidth starts at 0, so the first paint at a nonzero width builds the geometry.
    if (width != cachedWidth)
        updateGeometry (width, height, slider);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (juce::Font (TzFontNames::robotMedium, (float) (int) ((float) bounds.getHeight() * 0.93f), juce::Font::bold));
    g.drawFittedText (textForValue (slider.getName(), slider.getValue()), bounds,
                      juce::Justification::centred, 1, 0.3f);

    if (pointerOverOrDragging)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
        g.strokePath (bracketPath, juce::PathStrokeType (bracketLineWidth, juce::PathStrokeType::mitered,
                                                         juce::PathStrokeType::butt));
    }
}

juce::Font TzCLAF_NumbBoxSlider::getSliderPopupFont (juce::Slider& slider)
{
    // A number box is a line of text: its bubble text is as high as its own.
    return { TzFontNames::robotMedium, juce::jmax (10.0f, (float) slider.getHeight() * 0.9f), juce::Font::bold };
}
