#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The value of a slider in a bubble next to it, drawn by the slider's look (font, placement and
// bubble shape), for sliders that never see their own mouse button held and so cannot use JUCE's
// own drag bubble: the bars of a multi-slider. It lives in a parent the owner chooses (the
// editor), so it is never a desktop window of its own.
class TzValueBubble : public juce::BubbleComponent
{
public:
    TzValueBubble() = default;

    // Points at the slider and shows its value as the slider writes it (getTextFromValue).
    void showFor (juce::Slider& slider);

    const juce::String& getText() const noexcept   { return text; }

    void paintContent (juce::Graphics&, int width, int height) override;
    void getContentSize (int& width, int& height) override;

private:
    juce::String text;
    juce::Font font;
    juce::Colour textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzValueBubble)
};

namespace tzvaluebubbles
{
    // Knobs, bars and number boxes below `root` show their value in a bubble inside `parent` while
    // they are dragged, followed by their parameter's unit ("35 %", "+3 st"). A slider's parameter
    // is found by its component id.
    void enable (juce::Component& root, juce::AudioProcessorValueTreeState& parameters, juce::Component& parent);
}
