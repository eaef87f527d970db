/*
 * Draws a parameter caption: a 1-pixel rounded outline with 8-pixel corners, then bold text at 83%
 * of the label's height.
 */
#include "TzCLAF_OutlinedParamLabel.h"

void TzCLAF_OutlinedParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.drawRoundedRectangle (bounds.toFloat(), 8.0f, 1.0f);

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (juce::Font (TzFontNames::robotMedium, (float) label.getHeight() * 0.83f, juce::Font::bold));
    // The text is fitted into the bounds less the label's border size.
    g.drawFittedText (label.getText(), label.getBorderSize().subtractedFrom (bounds),
                      juce::Justification::centred, 1, 0.3f);
}
