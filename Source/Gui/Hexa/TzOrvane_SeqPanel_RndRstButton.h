#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <array>

// A small pair of command buttons, "R" (randomise) and "C" (clear to defaults), placed next to a
// group of controls. The owning panel gives them their component ids and their commands.
class TzOrvane_SeqPanel_RndRstButton : public TzOrvane_GuiCommon
{
public:
    TzOrvane_SeqPanel_RndRstButton();

    juce::TextButton& getButton (int index)          { return buttons[(size_t) index]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();

    // Bounds of the "R" and "C" buttons inside a pair with the given local bounds.
    static std::array<juce::Rectangle<int>, 2> buttonBoundsFor (juce::Rectangle<int> bounds);

private:
    std::array<juce::TextButton, 2> buttons;
    juce::Rectangle<int> localArea;
    std::array<juce::Rectangle<int>, 2> buttonAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SeqPanel_RndRstButton)
};
