#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"

// A panel that takes every mouse event over itself and hands it to one handler, so a row of
// controls underneath can be drawn across in a single press-and-drag.
class MultiSlider_MouseCover : public TzOrvane_GuiCommon
{
public:
    MultiSlider_MouseCover() = default;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    virtual void handleMouse (const juce::MouseEvent&) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSlider_MouseCover)
};
