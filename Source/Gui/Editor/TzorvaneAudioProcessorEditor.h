#pragma once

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
// processor, the preset operations and the main menu.
class TzorvaneAudioProcessorEditor : public TzMainMenuHandler,
                                     public juce::AudioProcessorEditor,
                                     public juce::MultiTimer,
                                     public juce::Slider::Listener,
                                     public juce::ComboBox::Listener,
                                     public juce::AsyncUpdater
{
public:
    explicit TzorvaneAudioProcessorEditor (TzorvaneAudioProcessor&);
    ~TzorvaneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void handleAsyncUpdate() override;

    // Carries out a command given by a click on `button`.
    void perform (TzEditorCommand command, juce::Button& button);

    // Carries out a chosen item of the main menu, or loads the preset with that id.
    void handleMenuResult (int itemId);

    // The design size from which the limits and the ratio derive.
    static constexpr int baseWidth = 1126;
    static constexpr int baseHeight = 490;
    static constexpr float aspectRatio = (float) baseWidth / (float) baseHeight;
    static constexpr int minimumWidth = (int) (baseWidth * 0.4), minimumHeight = (int) (baseHeight * 0.4);
    static constexpr int maximumWidth = baseWidth * 8, maximumHeight = baseHeight * 8;

    // A resize reaches the settings file once the size has stayed put this long.
    static constexpr int sizeSettleMs = 500;
    enum TimerIds { sizeSettleTimer = 0 };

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

protected:
    juce::Component* getDialogOwner() override                   { return this; }
    void renderProgressChanged (float share) override;

private:
    void layOut();
    void showMenuFor (juce::Button& button);
    void showPresetMenuFor (juce::Button& button);
    void stepPresetAndLoad (bool forward);

    TzorvaneAudioProcessor& audioProcessor;
    TzCLAF_Main mainLookAndFeel;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<TzOrvane_GuiMain> guiMain;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::Rectangle<int> mainBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzorvaneAudioProcessorEditor)
};
