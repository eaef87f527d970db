#pragma once

#include "TzCLAF_Base.h"

// The ring "LED" behind a pitch knob, with the position number in its lower-right corner. The
// owner lights it by changing the label's background colour, so the ring is repainted on every
// sequencer step: its outline is stroked once per width and afterwards only filled.
class TzCLAF_CircleLed : public TzCLAF_Base
{
public:
    TzCLAF_CircleLed() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Geometry of the last drawn width (all LEDs of one panel share one size).
    juce::Rectangle<int> getRingArea() const noexcept     { return ringArea; }
    juce::Rectangle<int> getNumberArea() const noexcept   { return numberArea; }

private:
    void updateGeometry (const juce::Label&);

    int cachedWidth = 0;
    juce::Rectangle<int> ringArea, numberArea;
    juce::Path ringPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_CircleLed)
};
