/*
 * Paints the shaded MIDI toggles: the shape fills the background, then the caption goes in the
 * shape's text area in bold at 69% of its height.
 */
#include "TzCLAF_MidiMuteLearnButton.h"

void TzCLAF_MidiMuteLearnButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                       const juce::Colour& backgroundColour, bool isOver, bool isDown)
{
    shape.fill (g, button, backgroundColour, isOver, isDown);
}

void TzCLAF_MidiMuteLearnButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isOver, bool)
{
    shape.update (button);
    const auto textArea = shape.getTextArea();

    // The colour follows the toggle state, not the press; an unlit caption drops to 95% alpha when
    // the pointer is elsewhere.
    g.setColour (button.getToggleState() ? button.findColour (juce::TextButton::textColourOnId)
                                         : button.findColour (juce::TextButton::textColourOffId).withAlpha (isOver ? 1.0f : 0.95f));
    g.setFont (juce::Font (TzFontNames::robotBold, (float) (int) ((float) textArea.getHeight() * 0.69f), juce::Font::bold));
    g.drawFittedText (button.getButtonText(), textArea, juce::Justification::centred, 1, 0.3f);
}
