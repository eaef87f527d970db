#pragma once

#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Settings/TzOrvane_SettingPanel_PatternChainnerMidiKey.h"
#include "Gui/Settings/TzOrvane_SettingPanel_VariousSetting.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The settings band at the bottom of the editor: the pattern chainer / MIDI key pages on the
// left, the global settings on the right, drawn as one frame with a cut bottom-right corner.
class TzOrvane_SettingPanel_Main : public TzOrvane_GuiCommon
{
public:
    TzOrvane_SettingPanel_Main (juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand,
                                juce::Value chainerSlot, juce::Value scaleMapText);
    ~TzOrvane_SettingPanel_Main() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    struct Layout
    {
        juce::Rectangle<float> chainerArea, variousArea;
    };
    static Layout layoutFor (int width, int height);

    TzOrvane_SettingPanel_VariousSetting& getVariousSetting() noexcept                  { return *variousSetting; }
    TzOrvane_SettingPanel_PatternChainnerMidiKey& getChainerMidiKey() noexcept          { return *chainerMidiKey; }

private:
    std::unique_ptr<TzOrvane_SettingPanel_VariousSetting> variousSetting;
    std::unique_ptr<TzOrvane_SettingPanel_PatternChainnerMidiKey> chainerMidiKey;
    juce::Rectangle<float> chainerArea, variousArea;
    juce::Path outlinePath, cornerPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SettingPanel_Main)
};
