#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"

// Base of the panel of a sequence type: a dark panel with a rounded outline just inside its edge.
// Derived panels extend calculateLayout() with their own rectangles and place their children in
// placeChildren(); resized() runs both.
class TzOrvane_SeqPanel_Base : public TzOrvane_GuiCommon
{
public:
    TzOrvane_SeqPanel_Base() = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();

    // The scale map text of the processor; panels that show note names override it.
    virtual void setMapText (const juce::String&) {}

    juce::Rectangle<int> getInnerArea() const noexcept   { return innerArea; }

protected:
    virtual void placeChildren() {}

    juce::Rectangle<int> localArea, innerArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SeqPanel_Base)
};
