/*
 * Copies the slider's look, popup placement, font, tooltip text colour and formatted value, then
 * places the bubble at the slider. The bubble's size comes from that text and font, and its
 * drawing centres the text.
 */
#include "Gui/Controls/TzValueBubble.h"

void TzValueBubble::showFor (juce::Slider& slider)
{
    auto& look = slider.getLookAndFeel();
    setLookAndFeel (&look);
    setAllowedPlacement (look.getSliderPopupPlacement (slider));
    setAlwaysOnTop (true);
    font = look.getSliderPopupFont (slider);
    textColour = slider.findColour (juce::TooltipWindow::textColourId, true);
    text = slider.getTextFromValue (slider.getValue());

    // This comes after text and font are set, because positioning asks getContentSize for the new
    // text.
    setPosition (&slider);
    setVisible (true);
    repaint();
}

void TzValueBubble::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (textColour);
    g.drawFittedText (text, juce::Rectangle<int> (width, height), juce::Justification::centred, 1);
}

void TzValueBubble::getContentSize (int& width, int& height)
{
    // An 18 px pad on the width and 1.6 times the font height; a 15 px font gives a 24 px tall
    // bubble.
    width = font.getStringWidth (text) + 18;
    height = (int) (font.getHeight() * 1.6f);
}
