#pragma once

#include "Gui/Controls/TzKeyboardRedraw.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Gui/Controls/TzComboIndexAttachment.h"
#include "Gui/Common/TzScaleMapText.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

// Root-note and scale menus of the quantizer, with a one-octave keyboard above them on which the
// pitch classes of the current scale show pressed. The keyboard follows the processor's scale map
// text rather than the menus, so it shows what the quantizer actually plays, whatever changed the
// root or the scale (menus, automation, presets, undo).
class TzRootScalePanel : public TzOrvane_GuiCommon,
                         public juce::MidiKeyboardStateListener
{
public:
    explicit TzRootScalePanel (juce::Value scaleMapText);
    ~TzRootScalePanel() override;

    // Binds the root menu and the scale menu to their parameters.
    void attachParameters (juce::AudioProcessorValueTreeState& parameters);

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    struct Layout
    {
        int keyWidth = 1;
        juce::Rectangle<int> keyboard, rootMenu, scaleMenu;
    };
    static Layout layoutFor (int width, int height);

    juce::ComboBox& getRootMenu() noexcept                     { return rootMenu; }
    juce::ComboBox& getScaleMenu() noexcept                    { return scaleMenu; }
    juce::MidiKeyboardComponent& getKeyboard() noexcept        { return scaleKeyboard; }
    // Whether the keyboard shows the key of this pitch class (0 = C … 11 = B) pressed.
    bool isPitchClassShown (int pitchClass) const;

private:
    juce::MidiKeyboardState scaleKeyboardState;
    juce::MidiKeyboardComponent scaleKeyboard { scaleKeyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    TzKeyboardRedraw scaleKeyboardRedraw { scaleKeyboard, scaleKeyboardState };
    juce::ComboBox rootMenu, scaleMenu;
    std::unique_ptr<TzComboIndexAttachment> rootAttachment, scaleAttachment;
    juce::Value mapText;
    tzscalemap::PitchClassMap noteMap = tzscalemap::identity();
    float keyWidth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzRootScalePanel)
};
