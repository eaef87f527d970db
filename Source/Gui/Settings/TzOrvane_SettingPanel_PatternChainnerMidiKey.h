#pragma once

#include "Gui/Settings/TzMidiKeyCtrlPanel.h"
#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Chainer/TzPatternChainnerPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Left half of the settings band: a PTTRN/MIDI toggle in an outlined column that switches
// between the pattern chainer page and the MIDI key control page. The page is not stored; a new
// editor opens on the chainer page.
class TzOrvane_SettingPanel_PatternChainnerMidiKey : public TzOrvane_GuiCommon
{
public:
    TzOrvane_SettingPanel_PatternChainnerMidiKey (juce::AudioProcessorValueTreeState& parameters,
                                                  const TzCommandRunner& runCommand, juce::Value chainerSlot);
    ~TzOrvane_SettingPanel_PatternChainnerMidiKey() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged (juce::Value&) override;

    struct Layout
    {
        juce::Rectangle<float> toggleColumn, pageArea;
        juce::Rectangle<int> toggleArea;
    };
    static Layout layoutFor (int width, int height);

    // The page toggle's colours; the snapshot tool's preview of the toggle takes them from here.
    static void stylePageToggle (juce::Button& toggle, const TzGuiPalette& colours);

    juce::TextButton& getPageToggle() noexcept           { return pageToggle; }
    TzPatternChainnerPanel& getChainerPanel() noexcept   { return *chainerPanel; }
    TzMidiKeyCtrlPanel& getMidiKeyPanel() noexcept       { return *midiKeyPanel; }

private:
    void showPage (int page);

    juce::TextButton pageToggle;
    juce::Value pageValue;
    std::unique_ptr<TzPatternChainnerPanel> chainerPanel;
    std::unique_ptr<TzMidiKeyCtrlPanel> midiKeyPanel;
    juce::Rectangle<float> toggleColumn, pageArea;
    juce::Rectangle<int> toggleArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SettingPanel_PatternChainnerMidiKey)
};
