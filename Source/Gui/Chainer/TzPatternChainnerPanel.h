/*
 * Declares the chainer page component, which owns its child controls and the parameter attachments
 * that drive them. layoutFor depends only on a width and height, so the rectangles resized applies
 * can be computed without an instance. The getters hand out the children by reference.
 */
#pragma once

#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Chainer/TzOrvane_SettingPanel_PatternButton.h"
#include "Gui/Chainer/TzPatternChainnerUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The pattern chainer page: the pattern to edit with Copy/Paste, and the chain itself (on/off,
// size, speed and the 16 slots).
class TzPatternChainnerPanel : public TzOrvane_GuiCommon
{
public:
    TzPatternChainnerPanel (juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand,
                            juce::Value chainerSlot);
    ~TzPatternChainnerPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

    // One rectangle per child, plus the float inner area used for the outline, all in the panel's
    // own coordinates.
    struct Layout
    {
        juce::Rectangle<float> inner;
        juce::Rectangle<int> patternSelector, patternLabel, copyButton, pasteButton, chainUnit,
                             chainerLabel, chainerToggle, sizeMenu, speedMenu;
    };
    static Layout layoutFor (int width, int height);

    TzPatternChainnerUnit& getChainUnit() noexcept                        { return chainUnit; }
    TzOrvane_SettingPanel_PatternButton& getPatternSelector() noexcept    { return *patternSelector; }
    juce::Label& getPatternLabel() noexcept                               { return patternLabel; }
    juce::TextButton& getCopyButton() noexcept                            { return copyButton; }
    juce::TextButton& getPasteButton() noexcept                           { return pasteButton; }
    juce::TextButton& getChainerToggle() noexcept                         { return chainerToggle; }
    juce::ComboBox& getSizeMenu() noexcept                                { return sizeMenu; }
    juce::ComboBox& getSpeedMenu() noexcept                               { return speedMenu; }

private:
    TzPatternChainnerUnit chainUnit;
    juce::Label patternLabel, chainerLabel;
    juce::TextButton copyButton, pasteButton;
    // Created in the constructor, so getPatternSelector can dereference it from then on.
    std::unique_ptr<TzOrvane_SettingPanel_PatternButton> patternSelector;
    juce::TextButton chainerToggle;
    juce::ComboBox sizeMenu, speedMenu;
    // Declared after the controls, so even without the destructor's explicit resets they would be
    // destroyed before the controls.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onOffAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sizeAttachment, speedAttachment;

    // Written by resized and read by paint; empty until the first resize.
    juce::Rectangle<float> innerArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzPatternChainnerPanel)
};
