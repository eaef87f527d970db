#pragma once

#include "TzCLAF_Base.h"
#include "TzButtonShapes.h"

// Shaded toggle of the plug-in menu bar for the MIDI switches; its caption dims slightly when
// the pointer is elsewhere.
class TzCLAF_MidiMuteLearnButton : public TzCLAF_Base
{
public:
    TzCLAF_MidiMuteLearnButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    TzShadedButtonShape shape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_MidiMuteLearnButton)
};
