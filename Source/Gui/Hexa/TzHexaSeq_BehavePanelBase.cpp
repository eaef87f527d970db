/*
 * Builds a behaviour panel from a title, a caption list and a caption scale: the constructor
 * creates a multi-slider with one bar per caption, and setup binds the bars and, for
 * value-captioned panels, rewrites the captions from the bars' current values. Later changes reach
 * sliderValueChanged only once a subclass registers the panel as a bar listener; it updates the
 * caption at once and defers the repaint to handleAsyncUpdate. resized stores the result of the
 * static layoutFor and places the multi-slider, and paint draws the title and captions into the
 * stored areas.
 */
#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"
#include "Gui/Common/TzLayoutMath.h"
#include "LookAndFeel/TzTypefaces.h"

TzHexaSeq_BehavePanelBase::TzHexaSeq_BehavePanelBase (const juce::String& panelTitle, const juce::StringArray& columnCaptions,
                                                      float titleRight, int scale)
    : title (panelTitle),
      titleRightFraction (titleRight),
      captionScale (scale),
      multiSlider (std::make_unique<TzHexaSeq_MultiSlider> (columnCaptions.size())),
      captions (columnCaptions)
{
    addAndMakeVisible (*multiSlider);
    setOpaque (true);
}

TzHexaSeq_BehavePanelBase::~TzHexaSeq_BehavePanelBase()
{
    // Destroys the multi-slider while captions and layout still exist, rather than after them as
    // the member order alone would.
    multiSlider.reset();
}

void TzHexaSeq_BehavePanelBase::setup (juce::AudioProcessorValueTreeState& parameters, TzParamSetting setting)
{
    multiSlider->setup (parameters, setting);

    // With a scale of 0 the captions stay exactly as passed to the constructor.
    if (captionScale > 0)
    {
        for (int i = 0; i < multiSlider->getNumColumns(); ++i)
            updateCaption (multiSlider->getSlider (i));

        repaint();
    }
}

void TzHexaSeq_BehavePanelBase::updateCaption (juce::Slider& slider)
{
    // One bar: its caption; two bars: the id ending in 1 is the lower bound, in 2 the upper.
    int index = 0;
    if (multiSlider->getNumColumns() > 1)
    {
        const auto id = slider.getComponentID();
        if (id.endsWith ("1"))       index = 0;
        else if (id.endsWith ("2"))  index = 1;
        else                         return;
    }

    // The cast truncates: with scale 100 a bar at 0.257 gives 25.7, captioned "25".
    captions.set (index, juce::String ((int) (slider.getValue() * (double) captionScale)));
}

void TzHexaSeq_BehavePanelBase::sliderValueChanged (juce::Slider* slider)
{
    if (captionScale <= 0 || slider == nullptr)
        return;

    updateCaption (*slider);
    // The caption text changes immediately; the repaint is coalesced and runs later on the message
    // thread.
    triggerAsyncUpdate();
}

void TzHexaSeq_BehavePanelBase::handleAsyncUpdate()
{
    repaint();
}

TzHexaSeq_BehavePanelBase::Layout TzHexaSeq_BehavePanelBase::layoutFor (int width, int height, int numColumns,
                                                                        float titleRight)
{
    using namespace tzlayout;
    Layout l;

    // The margin above and below the bars is 11% of the height, at least 1 pixel; with height 100
    // the bars span y 11 to 89, the title gets 0 to 11 and the captions 89 to 100.
    l.sliderArea = juce::Rectangle<int> (0, 0, width, height).reduced (1, atLeast1 (rnd (0.11f, height)));

    const int titleLeft = rnd (0.03f, width);
    // The title runs from 3% of the width to the panel's right fraction, and is exactly as tall as
    // the top margin.
    l.titleArea = { titleLeft, 0, rnd (titleRight, width) - titleLeft, l.sliderArea.getY() };

    const float fraction = 1.0f / (float) numColumns;
    const int captionWidth = trunc (fraction, l.sliderArea.getWidth());
    const int captionTop = juce::jmin (l.sliderArea.getBottom(), height);
    // Centres the caption row: width 200 and five columns give a 198-wide bar area, captions trunc
    // (0.2 × 198) = 39 wide, 5 pixels spare, so the first caption starts at x 2.
    int x = trunc ((float) (width - numColumns * captionWidth) * 0.5f);

    for (int i = 0; i < numColumns; ++i, x += captionWidth)
        l.captionAreas.emplace_back (x, captionTop, captionWidth, height - captionTop);

    return l;
}

void TzHexaSeq_BehavePanelBase::calculateLayout()
{
    layout = layoutFor (getWidth(), getHeight(), multiSlider->getNumColumns(), titleRightFraction);
}

void TzHexaSeq_BehavePanelBase::resized()
{
    calculateLayout();
    multiSlider->setBounds (layout.sliderArea);
}

void TzHexaSeq_BehavePanelBase::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);

    g.setColour (palette.colourHexa.brighter (0.15f).withAlpha (0.8f));
    // The title font is 70% of the title area's height; jlimit keeps a zero-height area from
    // producing a zero-size font.
    const float fontHeight = (float) tzlayout::trunc (0.7f, layout.titleArea.getHeight());
    g.setFont (juce::Font (TzFontNames::robotBold, juce::jlimit (0.1f, 10000.0f, fontHeight), juce::Font::bold));

    g.drawFittedText (title, layout.titleArea, juce::Justification::topLeft, 1, 0.3f);

    for (size_t i = 0; i < layout.captionAreas.size(); ++i)
        g.drawFittedText (captions[(int) i], layout.captionAreas[i], juce::Justification::centredBottom, 1, 0.3f);
}
