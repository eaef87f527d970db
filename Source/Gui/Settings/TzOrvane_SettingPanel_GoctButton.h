#pragma once

#include "Gui/Controls/TzSettingButtonSelectorBase.h"

// The five global octave buttons "-2" … "+2" (parameter values 0 to 4; 2 is no shift).
class TzOrvane_SettingPanel_GoctButton : public TzSettingButtonSelectorBase
{
public:
    static constexpr int radioGroupId = 1016;

    TzOrvane_SettingPanel_GoctButton();

    // One row; the middle button centred, the others at steps of one button width.
    static std::vector<juce::Rectangle<int>> layoutFor (int width, int height);

protected:
    std::vector<juce::Rectangle<int>> buttonBoundsFor (int width, int height) const override
    {
        return layoutFor (width, height);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SettingPanel_GoctButton)
};
