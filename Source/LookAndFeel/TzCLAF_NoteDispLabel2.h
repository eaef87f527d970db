#pragma once

#include "TzCLAF_Base.h"

// Plain note name printed on each pitch knob, as tall as the label. The colour is read once per
// size (the panel sets it before the first paint), since the text changes often and the colour
// never does.
class TzCLAF_NoteDispLabel2 : public TzCLAF_Base
{
public:
    TzCLAF_NoteDispLabel2() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    int cachedWidth = 0;
    juce::Rectangle<int> bounds;
    juce::Colour textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_NoteDispLabel2)
};
