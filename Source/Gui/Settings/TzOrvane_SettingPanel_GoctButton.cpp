/*
 * Builds the five-button global octave selector and lays its buttons out as one centred row of
 * equal widths, which the base class fetches through buttonBoundsFor.
 */
#include "Gui/Settings/TzOrvane_SettingPanel_GoctButton.h"
#include "Gui/Common/TzLayoutMath.h"

TzOrvane_SettingPanel_GoctButton::TzOrvane_SettingPanel_GoctButton()
{
    build ({ "-2", "-1", "0", "+1", "+2" }, "goct", radioGroupId, palette.colourSetting, 0.15f);
}

std::vector<juce::Rectangle<int>> TzOrvane_SettingPanel_GoctButton::layoutFor (int width, int height)
{
    const int buttonWidth = tzlayout::trunc (0.199999f, width);
    // The middle button is centred and the others step by one button width; e.g. width 500 with a
    // button width of 99 gives middleX 201, so the row spans 3 to 498.
    const int middleX = width / 2 - buttonWidth / 2;

    std::vector<juce::Rectangle<int>> bounds;
    for (int i = 0; i < 5; ++i)
        bounds.emplace_back (middleX + (i - 2) * buttonWidth, 0, buttonWidth, height);

    return bounds;
}
