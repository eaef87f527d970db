#pragma once

#include "Gui/Hexa/TzHexaSeq_KnobUnit.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// The seven pitch knobs of the hexa sequencer on a hexagon around a centre (positions 0 to 6),
// joined by the lines along which the cursor moves, with the playing position lit.
class TzHexaSeq_KnobPanel : public TzOrvane_GuiCommon
{
public:
    static constexpr int numUnits = 7;

    TzHexaSeq_KnobPanel();
    ~TzHexaSeq_KnobPanel() override;

    // Binds unit i to the pitch of position i.
    void setup (juce::AudioProcessorValueTreeState& parameters);
    // The cursor position the processor publishes; the lit unit follows it.
    void setStepPosition (juce::Value stepPosition);
    void setMapText (const juce::String& mapText);

    int getLitPosition() const noexcept              { return litPosition; }
    TzHexaSeq_KnobUnit& getUnit (int index)          { return *units[(size_t) index]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    struct Layout
    {
        std::array<juce::Rectangle<int>, numUnits> units;
        float lineThickness = 1.0f;
    };
    static Layout layoutFor (int width, int height);

private:
    std::array<std::unique_ptr<TzHexaSeq_KnobUnit>, numUnits> units;
    juce::Value stepPosition;
    int litPosition = -1;
    std::array<juce::Rectangle<int>, numUnits> unitBounds;
    juce::Path linesPath;
    float lineThickness = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_KnobPanel)
};
