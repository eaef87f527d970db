#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <functional>

// The sequence-type strip under the sequencer area. The design has room for five sequence types;
// this edition has the hexa sequencer only (type 4, "HEXA"), so the strip shows four empty slots
// and "HEXA" lit for good: the slots ignore the mouse and the selector's slider is never touched.
// The selection machinery is kept so that further types plug in without changing the frame.
class TzOrvane_SeqPanel_SeqModeButton : public TzOrvane_GuiCommon,
                                        public juce::TooltipClient
{
public:
    static constexpr int numSlots = 5;
    static constexpr int radioGroupId = 1017;
    static constexpr int hexaSeqType = 4;

    TzOrvane_SeqPanel_SeqModeButton();
    ~TzOrvane_SeqPanel_SeqModeButton() override;

    // The selector's value: the sequence type the frame shows.
    int getSeqType() const;
    // Called with the new value whenever the selector's value changes.
    std::function<void (int seqType)> onSeqTypeChange;

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    static std::array<juce::Rectangle<int>, numSlots> slotBoundsFor (int width, int height);

    juce::TextButton& getSlot (int index)            { return slots[(size_t) index]; }
    juce::Slider& getSelector()                      { return seqTypeSlider; }

    // The slots ignore the mouse, so the strip says what the slot under the pointer is.
    juce::String getTooltip() override               { return tooltipAt (getMouseXYRelative()); }
    juce::String tooltipAt (juce::Point<int> position) const;

    static constexpr const char* emptySlotTooltip = "A sequencer type this edition does not have: only HEXA plays";
    static constexpr const char* hexaSlotTooltip = "HEXA: the hexa sequencer, the one type this edition plays";

private:
    static int seqTypeForText (const juce::String& text);

    std::array<juce::TextButton, numSlots> slots;
    juce::Slider seqTypeSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> seqTypeAttachment;
    int litIndex = hexaSeqType;

    juce::Rectangle<int> frame;
    std::array<juce::Rectangle<int>, numSlots> slotBounds;
    juce::Rectangle<int> workBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SeqPanel_SeqModeButton)
};
