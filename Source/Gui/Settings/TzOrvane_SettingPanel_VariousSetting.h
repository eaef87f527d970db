/*
 * Declares the right-half settings panel: its controls, the attachments that tie them to the
 * processor state, and a static layoutFor that turns a size into every child's bounds without
 * needing a component.
 */
#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Settings/TzOrvane_SettingPanel_GoctButton.h"
#include "Gui/Settings/TzRootScalePanel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// Right half of the settings band: root/scale, global octave, transpose, swing and clock division.
class TzOrvane_SettingPanel_VariousSetting : public TzOrvane_GuiCommon
{
public:
    // The scaleMapText Value goes straight to the root/scale panel, which draws its keyboard from
    // it.
    TzOrvane_SettingPanel_VariousSetting (juce::AudioProcessorValueTreeState& parameters, juce::Value scaleMapText);
    // Releases the attachments explicitly, clock first, before any control goes.
    ~TzOrvane_SettingPanel_VariousSetting() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    struct Layout
    {
        // Float because it defines the stroked inner frame; the integer boxes are derived from it
        // rounded.
        juce::Rectangle<float> inner;
        juce::Rectangle<int> rootScale;
        std::array<juce::Rectangle<int>, 4> labels;   // "Goct", "Transp", "Swing", "Clock"
        juce::Rectangle<int> goct, transp, swing, clock;
    };
    static Layout layoutFor (int width, int height);

    juce::Slider& getTranspKnob() noexcept                        { return transpKnob; }
    juce::Slider& getSwingKnob() noexcept                         { return swingKnob; }
    juce::ComboBox& getClockMenu() noexcept                       { return clockMenu; }
    // index must be 0 to 3 in the order of Layout::labels; nothing checks it.
    juce::Label& getLabel (int index)                             { return labels[(size_t) index]; }
    TzOrvane_SettingPanel_GoctButton& getGoctButton() noexcept    { return goctButton; }
    TzRootScalePanel& getRootScalePanel() noexcept                { return *rootScalePanel; }

private:
    std::array<juce::Label, 4> labels;
    juce::Slider transpKnob, swingKnob;
    juce::ComboBox clockMenu;
    TzOrvane_SettingPanel_GoctButton goctButton;
    // Built in the constructor from the scale map Value, then attached to the root and scale
    // parameters.
    std::unique_ptr<TzRootScalePanel> rootScalePanel;
    // Declared after the controls, so default destruction order would also remove these first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transpAttachment, swingAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> clockAttachment;

    // The last result of layoutFor, refreshed on every resize.
    Layout layout;
    juce::Path outlinePath, innerPath, cornerPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SettingPanel_VariousSetting)
};
