#pragma once

#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Hexa/TzOrvane_SeqPanel_HexaSeq.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// The sequencer area: holds the panel of each sequence type. This edition has the hexa panel
// only, in slot 0, and shows it whatever type number the frame passes; the type number only
// decides when the panel is re-shown and re-laid out.
class TzOrvane_SeqPanel_Main : public TzOrvane_GuiCommon
{
public:
    static constexpr int numSeqTypes = 5;

    TzOrvane_SeqPanel_Main (juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand,
                            juce::Value stepPosition, juce::Value scaleMapText);
    ~TzOrvane_SeqPanel_Main() override;

    // Stores the sequence type; a different one re-shows the panel one message-loop turn later.
    void setSeqType (int newSeqType);
    int getSeqType() const noexcept                      { return seqType; }

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    TzOrvane_SeqPanel_HexaSeq& getHexaPanel() noexcept   { return *hexaPanel; }
    juce::Rectangle<int> getPanelArea() const noexcept   { return panelArea; }

private:
    std::array<std::unique_ptr<TzOrvane_SeqPanel_Base>, numSeqTypes> seqPanels;
    TzOrvane_SeqPanel_HexaSeq* hexaPanel = nullptr;
    juce::Value mapText;
    int seqType = 0;
    juce::Rectangle<int> localArea, panelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SeqPanel_Main)
};
