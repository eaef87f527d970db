#pragma once

#include "TzCLAF_Base.h"

// Drop-down box with up/down arrows for the settings, chainer, root and scale menus, and the look
// of the popup menus it opens. Popup items allow a slightly larger font relative to their height
// than JUCE's stock look, so short menus stay readable at small editor sizes.
class TzCLAF_FlatMenu : public TzCLAF_Base
{
public:
    TzCLAF_FlatMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // The popup font for an item of the given height (0: no fixed height).
    juce::Font getPopupItemFont (int itemHeight);

private:
    static constexpr float itemHeightPerFontHeight = 1.2f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_FlatMenu)
};
