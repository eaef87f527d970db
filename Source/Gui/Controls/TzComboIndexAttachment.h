#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Binds a combo box to a parameter whose value in its own units is the selected item index.
// JUCE's ComboBoxAttachment spreads the items evenly over the parameter's whole range instead,
// which differs when the range has more steps than the box has items (the root note runs 0..12
// for 12 names). A value with no item leaves the box showing nothing.
class TzComboIndexAttachment : private juce::ComboBox::Listener
{
public:
    TzComboIndexAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            juce::ComboBox& comboBox);
    ~TzComboIndexAttachment() override;

private:
    void setFromParameter (float value);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (TzComboIndexAttachment)
};
