#pragma once

#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Sequencer/TzOrvane_SeqPanel_SeqModeButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class TzPluginMenuPanel;
class TzOrvane_SeqPanel_Main;
class TzOrvane_SettingPanel_Main;

// The content of the editor: the dark background, the framed area with its cut-off corner, the
// title and the maker's name, and the four big children (menu bar, sequencer panel, sequence-type
// strip, settings panel). Every position is a fixed fraction of the frame's size, so the whole
// interface scales with the window.
class TzOrvane_GuiMain : public TzOrvane_GuiCommon
{
public:
    TzOrvane_GuiMain (juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand,
                      juce::Value stepPosition, juce::Value chainerSlot, juce::Value scaleMapText,
                      juce::Value presetName);
    ~TzOrvane_GuiMain() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr const char* titleText = "TZ-Orvane";
    static constexpr const char* makerText = "Velmora";

    struct Layout
    {
        juce::Rectangle<int> menuArea, seqArea, modeArea, settingArea, titleArea, makerArea;
        std::array<juce::Point<int>, 5> outlineCorners;   // the framed area, clockwise from the top left
        int titleFontHeight = 0;
    };

    static Layout calculateLayout (int width, int height);

    const Layout& getLayout() const noexcept                   { return layout; }

    TzPluginMenuPanel& getPluginMenuPanel()                    { return *pluginMenuPanel; }
    TzOrvane_SeqPanel_SeqModeButton& getSeqModeSelector()      { return seqModeSelector; }
    TzOrvane_SeqPanel_Main& getSeqPanelMain()                  { return *seqPanelMain; }
    TzOrvane_SettingPanel_Main& getSettingPanelMain()          { return *settingPanelMain; }

private:
    TzOrvane_SeqPanel_SeqModeButton seqModeSelector;
    std::unique_ptr<TzPluginMenuPanel> pluginMenuPanel;
    std::unique_ptr<TzOrvane_SeqPanel_Main> seqPanelMain;
    std::unique_ptr<TzOrvane_SettingPanel_Main> settingPanelMain;

    Layout layout;
    juce::Path frameOutline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_GuiMain)
};
