#pragma once

#include "Gui/Hexa/TzHexaSeq_MultiSlider.h"
#include "Gui/Common/TzOrvane_GuiCommon.h"
#include "Model/TzParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

// A titled multi-slider with a caption under each bar: the common shape of the six behaviour
// panels of the hexa sequencer. Panels whose bars set ranges (velocity, gate, probability) show
// the bar's value as its caption; the others show fixed captions.
class TzHexaSeq_BehavePanelBase : public TzOrvane_GuiCommon
{
public:
    ~TzHexaSeq_BehavePanelBase() override;

    // Binds bar i to the parameter of `setting`'s element i; panels with value captions then show
    // the current values.
    void setup (juce::AudioProcessorValueTreeState& parameters, TzParamSetting setting);

    TzHexaSeq_MultiSlider& getMultiSlider() noexcept          { return *multiSlider; }
    const juce::String& getTitle() const noexcept             { return title; }
    const juce::StringArray& getCaptions() const noexcept     { return captions; }

    void paint (juce::Graphics&) override;
    void resized() override;
    virtual void calculateLayout();
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    struct Layout
    {
        juce::Rectangle<int> sliderArea, titleArea;
        std::vector<juce::Rectangle<int>> captionAreas;
    };
    static Layout layoutFor (int width, int height, int numColumns, float titleRightFraction);

protected:
    // captionScale 0: fixed captions; otherwise a bar at value v is captioned trunc (v × scale).
    TzHexaSeq_BehavePanelBase (const juce::String& title, const juce::StringArray& captions,
                               float titleRightFraction, int captionScale);

private:
    void updateCaption (juce::Slider&);

    const juce::String title;
    const float titleRightFraction;
    const int captionScale;
    std::unique_ptr<TzHexaSeq_MultiSlider> multiSlider;
    juce::StringArray captions;
    Layout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_BehavePanelBase)
};
