#pragma once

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
