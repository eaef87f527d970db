#include "TzCLAF_PatternMidiButton.h"

juce::Rectangle<int> TzCLAF_PatternMidiButton::upperHalf (juce::Rectangle<int> bounds)
{
    const auto reduced = bounds.reduced (1);
    return reduced.withHeight (reduced.getHeight() - (int) ((float) bounds.getHeight() * 0.5f));
}

juce::Rectangle<int> TzCLAF_PatternMidiButton::lowerHalf (juce::Rectangle<int> bounds)
{
    const auto upper = upperHalf (bounds);
    return upper.withY (upper.getBottom()).withBottom (bounds.getBottom() - 1);
}

void TzCLAF_PatternMidiButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool, bool)
{
    const auto bounds = button.getLocalBounds();
    const auto on = button.getToggleState();
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (on ? offColour : onColour);
    g.fillRoundedRectangle (upperHalf (bounds).toFloat(), 2.0f);

    g.setColour (on ? onColour : offColour);
    g.fillRoundedRectangle (lowerHalf (bounds).toFloat(), 2.0f);
}

void TzCLAF_PatternMidiButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    const auto upper = upperHalf (bounds);
    const auto lower = lowerHalf (bounds);
    const auto on = button.getToggleState();

    // Each caption takes the text colour that belongs to its own fill: the lit half (the "on"
    // fill) the "on" text colour, the other half the "off" one, as on every other toggle. Crossed
    // over, the captions vanish into fills of their own hue.
    const auto litText = button.findColour (juce::TextButton::textColourOnId);
    const auto unlitText = button.findColour (juce::TextButton::textColourOffId);

    g.setFont (juce::Font (TzFontNames::robotMedium, (float) (int) ((float) upper.getHeight() * 0.8f), juce::Font::bold));

    g.setColour (on ? unlitText : litText);
    g.drawFittedText ("PTTRN", upper, juce::Justification::centred, 1, 0.3f);

    g.setColour (on ? litText : unlitText);
    g.drawFittedText ("MIDI", lower, juce::Justification::centred, 1, 0.3f);
}
