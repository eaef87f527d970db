#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Common/TzScaleMapText.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One position of the hexagon: the pitch knob, the name of the note it plays (after the scale
// quantizer) printed on it, and a ring LED behind it that lights while the position plays.
class TzHexaSeq_KnobUnit : public TzOrvane_GuiCommon
{
public:
    TzHexaSeq_KnobUnit();
    ~TzHexaSeq_KnobUnit() override;

    void attachParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);
    void setPositionNumber (int position);
    void setLit (bool lit);
    // Takes the scale quantizer's map text, so the note label names the note actually played.
    void setMapText (const juce::String& mapText);

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    // The name shown for a knob value under a pitch-class map.
    static juce::String noteNameFor (int knobValue, const tzscalemap::PitchClassMap& map);

    juce::Slider& getKnob() noexcept              { return knob; }
    juce::Label& getNoteLabel() noexcept          { return noteLabel; }
    juce::Label& getLedLabel() noexcept           { return ledLabel; }
    juce::Colour getLitColour() const noexcept    { return litColour; }
    juce::Colour getUnlitColour() const noexcept  { return unlitColour; }

private:
    juce::Slider knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;
    juce::Label noteLabel, ledLabel;
    tzscalemap::PitchClassMap pitchClassMap = tzscalemap::identity();
    juce::Colour litColour, unlitColour;
    juce::Rectangle<int> unitArea, knobArea, noteArea, boundsCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_KnobUnit)
};
