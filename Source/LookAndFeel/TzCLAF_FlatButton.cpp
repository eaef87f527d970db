/*
 * Flat text button that follows its toggle state. The background is the shared flat fill without
 * hover contrast. The text is drawn bold in the on or off colour at a height picked per button by
 * textHeightFactor.
 */
#include "TzCLAF_FlatButton.h"

#include "TzButtonShapes.h"

void TzCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool isOver, bool isDown)
{
    TzButtonShapes::fillFlat (g, button, backgroundColour, false, isOver, isDown);
}

float TzCLAF_FlatButton::textHeightFactor (const juce::TextButton& button)
{
    // The text is tested first: a "Sync" button is large whatever control it is.
    if (button.getButtonText() == "Sync")       return 0.95f;
    if (button.getName() == "goct")             return 0.75f;
    if (button.getName() == "knobrange")        return 0.71f;
    return 0.85f;
}

void TzCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isOver, bool)
{
    // Toggled text uses the on colour unchanged; untoggled text brightens by 0.7 under the
    // pointer.
    g.setColour (button.getToggleState() ? button.findColour (juce::TextButton::textColourOnId)
                                         : button.findColour (juce::TextButton::textColourOffId).brighter (isOver ? 0.7f : 0.0f));

    const auto area = button.getLocalBounds().reduced (2, 1);
    // Font height is the factor times the area's height, truncated. A 24-high button gives a
    // 22-high area, and 0.85 * 22 = 18.7 gives 18.
    g.setFont (juce::Font (TzFontNames::robotMedium, (float) (int) (textHeightFactor (button) * (float) area.getHeight()),
                           juce::Font::bold));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
