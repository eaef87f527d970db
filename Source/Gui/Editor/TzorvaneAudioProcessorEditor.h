#pragma once

#include "Gui/Common/TzCallbackTimer.h"
#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Editor/TzMainMenuHandler.h"
#include "LookAndFeel/TzCLAF_Main.h"
#include "Processor/TzorvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TzOrvane_GuiMain;

// The plug-in's editor window. It keeps the window at a fixed aspect ratio between fixed limits,
// remembers the size in the settings file once a resize has settled, installs the plug-in's
// look-and-feel, and carries out the commands of every command button of every panel: calls on the
// processor, the preset operations and the menus, which it owns.
class TzorvaneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TzorvaneAudioProcessorEditor (TzorvaneAudioProcessor&);
    ~TzorvaneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The design size from which the limits and the ratio derive.
    static constexpr int baseWidth = 1126;
    static constexpr int baseHeight = 490;
    static constexpr float aspectRatio = (float) baseWidth / (float) baseHeight;
    static constexpr int minimumWidth = (int) (baseWidth * 0.4), minimumHeight = (int) (baseHeight * 0.4);
    static constexpr int maximumWidth = baseWidth * 8, maximumHeight = baseHeight * 8;

    // A resize reaches the settings file once the size has stayed put this long.
    static constexpr int sizeSettleMs = 500;

    struct Layout
    {
        juce::Rectangle<int> frame, corner;
    };

    static Layout calculateLayout (int width, int height);

    TzOrvane_GuiMain& getGuiMain()                               { return *guiMain; }
    juce::ResizableCornerComponent& getResizer()                 { return *resizer; }
    juce::ComponentBoundsConstrainer& getSizeConstrainer()       { return constrainer; }
    TzCLAF_Main& getMainLookAndFeel()                            { return mainLookAndFeel; }
    juce::TooltipWindow& getTooltipWindow()                      { return *tooltipWindow; }
    TzMainMenuHandler& getMenus()                                { return menus; }
    const juce::Timer& getSizeSettleTimer() const                { return sizeSettle; }

private:
    // Carries out a command given by a click on `button`.
    void perform (TzEditorCommand command, juce::Button& button);
    void showMenuFor (juce::Button& button);
    void showPresetMenuFor (juce::Button& button);
    void storeSettledSize();

    TzorvaneAudioProcessor& audioProcessor;
    TzMainMenuHandler menus;
    TzCLAF_Main mainLookAndFeel;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<TzOrvane_GuiMain> guiMain;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    TzCallbackTimer sizeSettle { [this] { storeSettledSize(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzorvaneAudioProcessorEditor)
};
