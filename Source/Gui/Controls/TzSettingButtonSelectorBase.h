#pragma once

#include "Gui/Common/TzOrvane_GuiCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

// A row of radio buttons that shows and sets one whole-number parameter (octave, pattern). The
// parameter is carried by a hidden slider with a slider attachment; the buttons follow it one
// message-loop turn late, so a burst of host changes lights the final button once.
class TzSettingButtonSelectorBase : public TzOrvane_GuiCommon
{
public:
    ~TzSettingButtonSelectorBase() override;

    // Binds the hidden slider to the parameter; the lit button follows asynchronously.
    void attachParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);

    int getSelectedIndex() const noexcept                  { return selectedIndex; }
    int getNumButtons() const noexcept                     { return buttons.size(); }
    juce::TextButton& getButton (int index)                { return *buttons[index]; }
    juce::Slider& getValueSlider() noexcept                { return valueSlider; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

protected:
    TzSettingButtonSelectorBase() = default;

    // Creates the buttons, their colours from the accent, and the hidden slider; lights the
    // button at the slider's value.
    void build (const juce::StringArray& texts, const juce::String& buttonName, int radioGroupId,
                juce::Colour accent, float offAlpha);

    // Bounds of every button for a selector of the given size, in button order.
    virtual std::vector<juce::Rectangle<int>> buttonBoundsFor (int width, int height) const = 0;

private:
    juce::StringArray buttonTexts;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Slider valueSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    int selectedIndex = -1;
    std::vector<juce::Rectangle<int>> buttonBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzSettingButtonSelectorBase)
};
