#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// The 16 chain slots: a number and a pattern menu per slot, with a strip of LEDs above them in
// which the slot that is playing is lit. Slots beyond the chain size are dimmed but stay usable,
// so a chain can be prepared before it is lengthened.
class TzPatternChainnerUnit : public TzOrvane_GuiCommon
{
public:
    static constexpr int numSlots = 16;
    // Dimmed, yet at 3:1 or more on the panel as drawn.
    static constexpr float dimmedAlpha = 0.8f;

    TzPatternChainnerUnit();
    ~TzPatternChainnerUnit() override;

    // Binds each slot menu to its chainer slot parameter.
    void attachSlots (juce::AudioProcessorValueTreeState& parameters);
    // The playing slot published by the processor; the strip follows it.
    void setSlotValue (juce::Value chainerSlot);
    // Slots 1 … n at full opacity, the rest dimmed.
    void setVisibleCount (int n);

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    struct Layout
    {
        juce::Rectangle<int> ledStrip;
        std::array<juce::Rectangle<int>, numSlots> labelAreas, menuAreas, ledAreas;
    };
    static Layout layoutFor (int width, int height);

    int getCurrentSlot() const noexcept                     { return currentSlot; }
    juce::Label& getSlotLabel (int index)                   { return slotLabels[(size_t) index]; }
    juce::ComboBox& getSlotMenu (int index)                 { return slotMenus[(size_t) index]; }
    juce::Rectangle<int> getLedArea (int index) const       { return layout.ledAreas[(size_t) index]; }
    juce::Rectangle<int> getLedStrip() const noexcept       { return layout.ledStrip; }

private:
    std::array<juce::Label, numSlots> slotLabels;
    std::array<juce::ComboBox, numSlots> slotMenus;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>, numSlots> slotAttachments;
    juce::Value slotValue;
    int currentSlot = 0;
    Layout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzPatternChainnerUnit)
};
