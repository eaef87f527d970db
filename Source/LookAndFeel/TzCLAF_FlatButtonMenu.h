#pragma once

#include "TzCLAF_Base.h"

// Drop-down box without arrow or outline, for the narrow per-slot pattern boxes of the chainer.
// Its text size follows the box's width, because the boxes are tall and narrow.
class TzCLAF_FlatButtonMenu : public TzCLAF_Base
{
public:
    TzCLAF_FlatButtonMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_FlatButtonMenu)
};
