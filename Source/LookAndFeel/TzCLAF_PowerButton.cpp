/*
 * Draws a power symbol, an open ring and a rounded stem, in the toggle's "on" or "off" colour,
 * with an outline while hovered.
 */
#include "TzCLAF_PowerButton.h"

juce::Rectangle<float> TzCLAF_PowerButton::ringSquare (juce::Rectangle<int> bounds)
{
    const auto w = (float) bounds.getWidth();
    const auto h = (float) bounds.getHeight();
    // The radius is 45% of the width, centred: 40 by 40 gives r 18 and the square (2, 2, 36, 36).
    const auto r = 0.45f * w;
    return { 0.5f * w - r, 0.5f * h - r, 2.0f * r, 2.0f * r };
}

juce::Rectangle<int> TzCLAF_PowerButton::stemArea (juce::Rectangle<int> bounds)
{
    // A button 40 wide gives side 17, so the stem is 6 wide; cutting 18 from the bottom leaves it
    // 22 high.
    const auto side = (int) ((float) bounds.getWidth() * 0.447f);
    return bounds.withTrimmedBottom ((int) ((float) bounds.getHeight() * 0.45f))
                 .withTrimmedLeft (side)
                 .withTrimmedRight (side);
}

void TzCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool isOver, bool)
{
    const auto bounds = button.getLocalBounds();

    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));

    // The ring leaves its top open (angles run clockwise from twelve o'clock) for the stem.
    juce::Path ring;
    // Running from 0.2π to 1.8π leaves a 72 degree gap; 0.69 is the hole's share of the radius, so
    // the ring is 31% of it.
    ring.addPieSegment (ringSquare (bounds), 0.2f * juce::MathConstants<float>::pi,
                        1.8f * juce::MathConstants<float>::pi, 0.69f);
    g.fillPath (ring);

    g.fillRoundedRectangle (stemArea (bounds).toFloat(), 3.0f);

    if (isOver)
    {
        g.setColour (button.findColour (juce::TextButton::buttonColourId).darker (0.1f));
        g.drawRect (bounds, 1);
    }
}
