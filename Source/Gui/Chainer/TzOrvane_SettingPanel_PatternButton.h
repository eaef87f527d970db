#pragma once

#include "Gui/Controls/TzSettingButtonSelectorBase.h"

// The twelve pattern buttons "1" … "12" in two rows of six; selects the pattern shown and edited.
class TzOrvane_SettingPanel_PatternButton : public TzSettingButtonSelectorBase
{
public:
    static constexpr int radioGroupId = 1015;

    TzOrvane_SettingPanel_PatternButton();

    static std::vector<juce::Rectangle<int>> layoutFor (int width, int height);

protected:
    std::vector<juce::Rectangle<int>> buttonBoundsFor (int width, int height) const override
    {
        return layoutFor (width, height);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SettingPanel_PatternButton)
};
