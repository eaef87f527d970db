#include "TzCLAF_StepNumbLabel.h"

juce::Font TzCLAF_StepNumbLabel::fontForWidth (int labelWidth)
{
    return { TzFontNames::robotMedium, (float) juce::roundToInt ((float) labelWidth * 0.87f), juce::Font::bold };
}

juce::Font TzCLAF_StepNumbLabel::fontFor (juce::Rectangle<int> textArea, int labelWidth)
{
    // Every slot's number at one size, that of the widest (two digits), inside the frame.
    return fontFittingWidth (fontForWidth (labelWidth), "00", (float) textArea.getWidth());
}

void TzCLAF_StepNumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto colour = label.findColour (juce::Label::textColourId);
    const auto frame = label.getLocalBounds().reduced (1);
    // At the smallest editor sizes there is no room inside the frame: the number is drawn over it.
    const auto textArea = frame.getWidth() >= 8 ? frame.reduced (1) : frame;

    g.setColour (colour);
    g.setFont (fontFor (textArea, label.getWidth()));
    g.drawText (label.getText(), textArea, juce::Justification::centred, false);

    g.setColour (colour.withAlpha (0.29f));
    g.drawRect (frame, 1);
}
