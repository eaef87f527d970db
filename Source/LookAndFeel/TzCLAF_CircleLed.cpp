/*
 * Draws the ring LED in two steps. updateGeometry rebuilds the stroked ring outline and the number
 * area whenever the label's width changes. drawLabel then only fills that outline in the
 * background colour and writes the label text bottom-right in the text colour.
 */
#include "TzCLAF_CircleLed.h"

void TzCLAF_CircleLed::updateGeometry (const juce::Label& label)
{
    const auto w = label.getWidth();
    const auto h = label.getHeight();
    cachedWidth = w;

    const auto bounds = label.getLocalBounds();
    ringArea = bounds.reduced (juce::roundToInt ((float) w * 0.08f));

    juce::Path ellipse;
    ellipse.addEllipse (ringArea.toFloat());
    ringPath.clear();
    // Stroke width is 8 % of the ring width, truncated to whole pixels. A 50-wide label is inset
    // by 4 to a 42-wide ring, and 42 * 0.08 = 3.36 gives 3.
    juce::PathStrokeType ((float) (int) ((float) ringArea.getWidth() * 0.08f),
                          juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (ringPath, ellipse);

    // Number area is the bottom quarter and the right 30 %. For 50 x 50 it starts at y 37 (37.5
    // truncated) and x 35.
    numberArea = bounds.withTrimmedTop ((int) ((float) h * 0.75f));
    numberArea = numberArea.withTrimmedLeft ((int) ((float) w * 0.7f));
}

void TzCLAF_CircleLed::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Keyed on width only: the LEDs keep their aspect ratio, so a new width is a new size.
    if (label.getWidth() != cachedWidth)
        updateGeometry (label);

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillPath (ringPath);

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (juce::Font (TzFontNames::robotBold, (float) numberArea.getHeight(), juce::Font::bold));
    g.drawFittedText (label.getText(), numberArea, juce::Justification::bottomRight, 1, 0.3f);
}
