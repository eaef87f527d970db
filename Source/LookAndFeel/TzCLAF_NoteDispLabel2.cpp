/*
 * Draws a note name centred in the label, in bold as tall as the label.
 */
#include "TzCLAF_NoteDispLabel2.h"

void TzCLAF_NoteDispLabel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Bounds and colour are read again only when the width changes.
    if (label.getWidth() != cachedWidth)
    {
        cachedWidth = label.getWidth();
        bounds = label.getLocalBounds();
        textColour = label.findColour (juce::Label::textColourId);
    }

    g.setColour (textColour);
    g.setFont (juce::Font (TzFontNames::robotBold, (float) label.getHeight(), juce::Font::bold));
    g.drawFittedText (label.getText(), bounds, juce::Justification::centred, 1, 0.3f);
}
