#include "TzCLAF_StepNumbLabel.h"

juce::Font TzCLAF_StepNumbLabel::fontForWidth (int labelWidth)
{
    return { TzFontNames::robotMedium, (float) juce::roundToInt ((float) labelWidth * 0.87f), juce::Font::bold };
}

void TzCLAF_StepNumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto colour = label.findColour (juce::Label::textColourId);
    const auto area = label.getLocalBounds().reduced (1);

    g.setColour (colour);
    g.setFont (fontForWidth (label.getWidth()));
    g.drawFittedText (label.getText(), area, juce::Justification::centred, 1, 0.1f);

    g.setColour (colour.withAlpha (0.29f));
    g.drawRect (area, 1);
}

