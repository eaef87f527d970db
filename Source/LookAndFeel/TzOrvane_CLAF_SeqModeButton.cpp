/*
 * Paints one slot of the sequence-type strip. The background is drawn only while the button is
 * toggled on; the label is drawn in every state, sized from the button's height.
 */
#include "TzOrvane_CLAF_SeqModeButton.h"

void TzOrvane_CLAF_SeqModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool, bool)
{
    if (! button.getToggleState())
        return;

    const auto area = button.getLocalBounds().reduced (0, 1).toFloat();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (onColour.withAlpha (0.08f));
    g.fillRect (area);

    g.setColour (onColour);
    g.drawLine (area.getX(), area.getY(), area.getX(), area.getBottom(), 2.0f);
    g.drawLine (area.getRight(), area.getY(), area.getRight(), area.getBottom(), 2.0f);
}

void TzOrvane_CLAF_SeqModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isOver, bool)
{
    g.setColour (button.getToggleState() ? button.findColour (juce::TextButton::textColourOnId)
                                         : button.findColour (juce::TextButton::textColourOffId).brighter (isOver ? 0.7f : 0.0f));

    const auto area = button.getLocalBounds().reduced (2, 1);
    // The height is truncated to whole pixels: for example, an area 20 high gives 19.6, drawn at
    // 19.
    g.setFont (juce::Font (TzFontNames::robotBold, (float) (int) (0.98f * (float) area.getHeight()), juce::Font::bold));
    // The label stays on one line and may be squeezed to 30% of its natural width before it is cut
    // short.
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
