/*
 * Narrow drop-down box drawn only as a rounded fill. Its text label spans 98 % of the width, is
 * centred with no border, and may squeeze to a tenth of its width.
 */
#include "TzCLAF_FlatButtonMenu.h"

void TzCLAF_FlatButtonMenu::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (box.getLocalBounds().toFloat(), 4.0f);
}

juce::Font TzCLAF_FlatButtonMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Font height is 93 % of the box width, rounded: a 20-wide box gets 19 (18.6).
    return { TzFontNames::robotMedium, (float) juce::roundToInt ((float) box.getWidth() * 0.93f), juce::Font::bold };
}

void TzCLAF_FlatButtonMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds().withWidth ((int) ((float) box.getWidth() * 0.98f)));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
    label.setBorderSize (juce::BorderSize<int> (0));
}
