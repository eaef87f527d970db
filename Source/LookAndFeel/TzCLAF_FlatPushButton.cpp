/*
 * Momentary flat button. Background and text switch to their on colours while pressed rather than
 * while toggled, and the fill contrasts under the pointer. The text size comes from
 * textHeightFactor and is then fitted to the width of the text named by the widestText property.
 */
#include "TzCLAF_FlatPushButton.h"

#include "TzButtonShapes.h"

void TzCLAF_FlatPushButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool isOver, bool isDown)
{
    // The passed background colour is not used; the button's own colour ids are read here instead.
    const auto base = button.findColour (isDown ? juce::TextButton::buttonOnColourId
                                                : juce::TextButton::buttonColourId);
    TzButtonShapes::fillFlat (g, button, base, true, isOver, isDown);
}

float TzCLAF_FlatPushButton::textHeightFactor (const juce::TextButton& button)
{
    const auto text = button.getButtonText();

    // The text is tested before the name, so a Sync, ReStart or ReSync button keeps its size
    // whatever it is called.
    if (text == "Sync")                          return 0.95f;
    if (text == "ReStart" || text == "ReSync")   return 0.78f;
    if (button.getName() == "goct")              return 0.75f;
    return 0.85f;
}

void TzCLAF_FlatPushButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isOver, bool isDown)
{
    g.setColour (isDown ? button.findColour (juce::TextButton::textColourOnId)
                        : button.findColour (juce::TextButton::textColourOffId).brighter (isOver ? 0.7f : 0.0f));

    const auto area = button.getLocalBounds().reduced (2, 1);
    const juce::Font font (TzFontNames::robotMedium, (float) (int) (textHeightFactor (button) * (float) area.getHeight()),
                           juce::Font::bold);
    // Buttons drawn as a pair name the wider of their texts, so both are drawn at one size.
    const auto widest = button.getProperties().getWithDefault (widestTextProperty, button.getButtonText()).toString();
    g.setFont (fontFittingWidth (font, widest, (float) area.getWidth()));
    g.drawText (button.getButtonText(), area, juce::Justification::centred, false);
}
