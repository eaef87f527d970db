#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// Keyboard legend of the MIDI key control page. White keys are outlined rather than filled (the
// whole keyboard is filled with the white-note colour underneath), and black keys carry a lighter
// strip that gives way to a thin outline when pressed.
class TzCustomKeyboard : public juce::MidiKeyboardComponent,
                         public juce::SettableTooltipClient
{
public:
    TzCustomKeyboard (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation);

    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCustomKeyboard)
};
