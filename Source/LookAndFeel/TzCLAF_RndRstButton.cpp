/*
 * Draws the small randomise/reset buttons: a 1-pixel outline inset by one pixel, filled in the
 * "on" colour while held, with text scaled to the button's smaller side.
 */
#include "TzCLAF_RndRstButton.h"

void TzCLAF_RndRstButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isOver, bool isDown)
{
    const auto area = button.getLocalBounds().reduced (1);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    if (isDown)
    {
        g.setColour (onColour);
        g.fillRect (area);
    }

    // The outline is at 90% alpha under the pointer and 30% otherwise.
    g.setColour (onColour.withAlpha (isOver ? 0.9f : 0.3f));
    g.drawRect (area, 1);
}

void TzCLAF_RndRstButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    g.setColour (button.findColour (isDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // 95% of the smaller side, rounded: 12 by 14 gives 11.
    g.setFont (juce::Font (TzFontNames::robotBold,
                           (float) juce::roundToInt (0.95f * (float) juce::jmin (button.getWidth(), button.getHeight())),
                           juce::Font::bold));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (1),
                      juce::Justification::centred, 1, 0.3f);
}
