#pragma once

#include "Gui/Editor/TzClipDragHandle.h"
#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The top bar of the editor: version, "Menu", the preset button showing the current preset name,
// the previous/next preset arrows, undo and redo, the grip that drags the last bars out as a MIDI
// clip, and the "Midi Mute" switch. The command buttons run their commands through the runner the
// editor gives.
class TzPluginMenuPanel : public TzOrvane_GuiCommon
{
public:
    TzPluginMenuPanel (juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand,
                       juce::Value presetName);
    ~TzPluginMenuPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged (juce::Value&) override;

    static constexpr const char* defaultPresetText = "Preset";

    // Where the controls go in a panel of the given size.
    struct Layout
    {
        juce::Rectangle<int> version, menu, preset, previous, next, undo, redo, clipHandle, midiMute;
    };

    static Layout calculateLayout (int width, int height);

    juce::TextButton& getVersionLabel()    { return versionLabel; }
    juce::TextButton& getMenuButton()      { return menuButton; }
    juce::TextButton& getPresetButton()    { return presetButton; }
    juce::TextButton& getPreviousButton()  { return previousButton; }
    juce::TextButton& getNextButton()      { return nextButton; }
    juce::TextButton& getUndoButton()      { return undoButton; }
    juce::TextButton& getRedoButton()      { return redoButton; }
    juce::TextButton& getMidiMuteButton()  { return midiMuteButton; }
    TzClipDragHandle& getClipDragHandle()  { return clipDragHandle; }

private:
    void setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& componentId,
                      juce::LookAndFeel& look);

    juce::TextButton versionLabel, menuButton, presetButton, previousButton, nextButton,
                     undoButton, redoButton, midiMuteButton;
    TzClipDragHandle clipDragHandle { palette };

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> midiMuteAttachment;

    juce::Value presetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzPluginMenuPanel)
};
