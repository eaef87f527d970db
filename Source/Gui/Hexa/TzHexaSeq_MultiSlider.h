#pragma once

#include "Gui/Hexa/MultiSlider_MouseCover.h"
#include "Gui/Controls/TzValueBubble.h"
#include "Model/TzParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// A row of up to eight vertical bars edited by drawing: while a mouse button is held, each mouse
// event sets the bar under the pointer to the pointer's height, the way a linear vertical slider
// jumps when clicked. Bars the pointer skips between two events keep their values. The bars
// themselves ignore the mouse; this component feeds them the events, so each edit is one change
// gesture of its parameter.
class TzHexaSeq_MultiSlider : public MultiSlider_MouseCover,
                              public juce::SettableTooltipClient
{
public:
    static constexpr int maxColumns = 8;

    explicit TzHexaSeq_MultiSlider (int numColumns);
    ~TzHexaSeq_MultiSlider() override;

    // Binds bar i to the parameter of `setting`'s element i, whose id it also takes as component id.
    void setup (juce::AudioProcessorValueTreeState& parameters, TzParamSetting setting);
    // Lets a panel follow the bars' values; bar i gets the component id i until setup runs.
    void addSliderListener (juce::Slider::Listener* listener);

    // While a bar is dragged its value shows in a bubble inside this parent; none without one.
    void setValueBubbleParent (juce::Component* parent);
    TzValueBubble* getValueBubble() const noexcept     { return valueBubble.get(); }

    int getNumColumns() const noexcept                 { return numColumns; }
    juce::Slider& getSlider (int index)                { return sliders[(size_t) index]; }
    // The bar a pointer at x (local) edits.
    int columnAt (float x) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();
    void handleMouse (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    struct Layout
    {
        juce::Rectangle<int> area;
        std::array<juce::Rectangle<int>, maxColumns> columns;
        std::array<float, maxColumns> edges {};
    };
    static Layout layoutFor (int width, int height, int numColumns);

private:
    void showValueBubble (juce::Slider& bar);

    const int numColumns;
    std::array<juce::Slider, maxColumns> sliders;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, maxColumns> attachments;
    std::array<juce::Rectangle<int>, maxColumns> columnBounds;
    std::array<float, maxColumns> columnEdges {};
    juce::Rectangle<int> area;
    juce::Path areaPath;
    int lastMouseX = 0, lastMouseY = 0;
    juce::Array<juce::Slider::Listener*> sliderListeners;
    juce::Component::SafePointer<juce::Component> bubbleParent;
    std::unique_ptr<TzValueBubble> valueBubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_MultiSlider)
};
