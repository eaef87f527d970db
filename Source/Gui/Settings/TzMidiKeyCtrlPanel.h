#pragma once

#include "Gui/Controls/TzCustomKeyboard.h"
#include "Gui/Controls/TzKeyboardRedraw.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

// The MIDI key control page: a keyboard legend from C1 to C#5 marking the notes that select
// patterns (36–47) and those that transpose (60–84), and the "Midi Note Input" switch. The legend
// plays on a keyboard state of its own, so clicking it never reaches the processor; it is faded
// while the switch is off.
class TzMidiKeyCtrlPanel : public TzOrvane_GuiCommon
{
public:
    static constexpr int lowestKey = 36, highestKey = 85;
    static constexpr float fadedAlpha = 0.3f;

    TzMidiKeyCtrlPanel();
    ~TzMidiKeyCtrlPanel() override;

    // Binds the switch to the parameter; the container calls it right after construction.
    void bindToggle (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    struct Layout
    {
        juce::Rectangle<float> inner;
        juce::Rectangle<int> keyboard, patternChange, transpose, toggle, toggleCaption;
        int keyWidth = 2;
    };
    static Layout layoutFor (int width, int height);

    juce::TextButton& getToggle() noexcept                    { return midiInputToggle; }
    TzCustomKeyboard& getKeyboard() noexcept                  { return *legendKeyboard; }
    juce::MidiKeyboardState& getKeyboardState() noexcept      { return legendKeyboardState; }
    const Layout& getLayout() const noexcept                  { return layout; }

private:
    void updateKeyboardAlpha();

    juce::MidiKeyboardState legendKeyboardState;
    juce::TextButton midiInputToggle;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> midiInputAttachment;
    std::unique_ptr<TzCustomKeyboard> legendKeyboard;
    std::unique_ptr<TzKeyboardRedraw> legendKeyboardRedraw;
    Layout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzMidiKeyCtrlPanel)
};
