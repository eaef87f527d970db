/*
 * Drives up to eight vertical bars that ignore the mouse themselves: on each event with a button
 * held, handleMouse picks the bar under the pointer through columnAt, feeds it a synthetic
 * mouseDown so it jumps to the pointer height, feeds the others mouseUp, and shows a value bubble
 * for the chosen bar. setup binds each bar to a parameter through an attachment; addSliderListener
 * lets panels hear the bars' changes. The layout splits the width into equal columns and keeps
 * their left edges as fractions of the width for columnAt, and releasing the button clears the
 * held look and the bubble.
 */
#include "Gui/Hexa/TzHexaSeq_MultiSlider.h"

TzHexaSeq_MultiSlider::TzHexaSeq_MultiSlider (int columns)
    : numColumns (juce::jlimit (1, maxColumns, columns))
{
    for (int i = 0; i < numColumns; ++i)
    {
        auto& slider = sliders[(size_t) i];
        addAndMakeVisible (slider);
        slider.setLookAndFeel (&hexaSliderLook);
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The bars take no mouse events of their own; handleMouse hands them synthetic ones
        // instead.
        slider.setInterceptsMouseClicks (false, false);
        slider.setColour (juce::Slider::thumbColourId, palette.colourHexa.brighter (0.4f));
        slider.setColour (juce::Slider::trackColourId, palette.colourHexa.withAlpha (0.12f));
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, palette.colourHexa.withAlpha (0.0f));
    }

    setOpaque (true);
}

TzHexaSeq_MultiSlider::~TzHexaSeq_MultiSlider()
{
    // Destroying the bubble first also takes it out of the parent component it was added to.
    valueBubble.reset();

    // Bindings go before the listeners are detached, while the bars are still alive.
    for (auto& attachment : attachments)
        attachment.reset();

    for (int i = 0; i < numColumns; ++i)
        for (auto* listener : sliderListeners)
            sliders[(size_t) i].removeListener (listener);
}

void TzHexaSeq_MultiSlider::setup (juce::AudioProcessorValueTreeState& parameters, TzParamSetting setting)
{
    // The setting must have exactly one element per bar.
    jassert (TzParamTable::countOf (setting) == numColumns);

    for (int i = 0; i < numColumns; ++i)
    {
        const auto& parameterId = TzParamTable::getId (TzParamTable::indexOf (setting, i));
        auto& slider = sliders[(size_t) i];
        // The id first, so a listener told of the attachment's first value already knows the bar.
        slider.setComponentID (parameterId);
        attachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters,
                                                                                                          parameterId, slider);
    }
}

void TzHexaSeq_MultiSlider::addSliderListener (juce::Slider::Listener* listener)
{
    // Null and repeated listeners are ignored, so each listener is added to each bar at most once.
    if (listener == nullptr || sliderListeners.contains (listener))
        return;

    sliderListeners.add (listener);

    for (int i = 0; i < numColumns; ++i)
    {
        auto& slider = sliders[(size_t) i];
        slider.addListener (listener);

        // Unbound bars get their index as id; bars already bound keep their parameter id.
        if (attachments[(size_t) i] == nullptr)
            slider.setComponentID (juce::String (i));
    }
}

TzHexaSeq_MultiSlider::Layout TzHexaSeq_MultiSlider::layoutFor (int width, int height, int columns)
{
    Layout l;
    l.area = juce::Rectangle<int> (0, 0, width, height).reduced (1);

    // Integer division leaves a remainder, split on both sides: width 202 with four columns gives
    // a 200-wide area, 50-wide columns starting at x 1, with edges at 1/202, 51/202, 101/202 and
    // 151/202.
    const int columnWidth = l.area.getWidth() / columns;
    int x = (int) ((float) (width - columns * columnWidth) * 0.5f);

    for (int i = 0; i < columns; ++i)
    {
        l.columns[(size_t) i] = { x, l.area.getY(), columnWidth, l.area.getHeight() };
        // A zero width stores 0 for every edge instead of dividing by zero.
        l.edges[(size_t) i] = width > 0 ? (float) x / (float) width : 0.0f;
        x += columnWidth;
    }

    return l;
}

void TzHexaSeq_MultiSlider::calculateLayout()
{
    const auto l = layoutFor (getWidth(), getHeight(), numColumns);
    area = l.area;
    columnBounds = l.columns;
    columnEdges = l.edges;

    areaPath.clear();
    // The rounded outline is rebuilt on each layout for paint to fill and stroke.
    areaPath.addRoundedRectangle (area.toFloat(), 2.0f);
}

void TzHexaSeq_MultiSlider::resized()
{
    calculateLayout();

    for (int i = 0; i < numColumns; ++i)
        sliders[(size_t) i].setBounds (columnBounds[(size_t) i]);
}

void TzHexaSeq_MultiSlider::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
    g.setColour (palette.colourHexa.withAlpha (0.05f));
    g.fillPath (areaPath);
    g.setColour (palette.colourHexa.withAlpha (0.23f));
    g.strokePath (areaPath, juce::PathStrokeType (1.0f));
}

int TzHexaSeq_MultiSlider::columnAt (float x) const
{
    // Picks the last column whose left edge is at or left of the pointer; edge 0 is never tested,
    // so any x left of the second edge, even negative while dragging outside, gives column 0, and
    // any x past the right gives the last. At width 202, x 120 gives t ≈ 0.594, past 0.5 but short
    // of 0.748, so column 2.
    const float t = getWidth() > 0 ? x / (float) getWidth() : 0.0f;
    int column = 0;

    for (int i = 1; i < numColumns; ++i)
        if (columnEdges[(size_t) i] <= t)
            column = i;

    return column;
}

void TzHexaSeq_MultiSlider::mouseUp (const juce::MouseEvent& e)
{
    // Runs the shared handler first, then clears every bar's held look and removes the bubble, so
    // nothing stays highlighted after the release.
    MultiSlider_MouseCover::mouseUp (e);

    for (int i = 0; i < numColumns; ++i)
        TzCLAF_HexaSlider::setHeld (sliders[(size_t) i], false);

    valueBubble.reset();
}

void TzHexaSeq_MultiSlider::setValueBubbleParent (juce::Component* parent)
{
    valueBubble.reset();
    // The old bubble belongs to the old parent, so it is dropped; the safe pointer turns null if
    // the new parent is deleted, which showValueBubble checks.
    bubbleParent = parent;
}

void TzHexaSeq_MultiSlider::showValueBubble (juce::Slider& bar)
{
    if (bubbleParent == nullptr)
        return;

    // Created lazily on the first drag and added hidden; showFor is then left to place and show it
    // for the bar.
    if (valueBubble == nullptr)
    {
        valueBubble = std::make_unique<TzValueBubble>();
        bubbleParent->addChildComponent (*valueBubble);
    }

    valueBubble->showFor (bar);
}

void TzHexaSeq_MultiSlider::handleMouse (const juce::MouseEvent& e)
{
    lastMouseX = e.x;
    lastMouseY = e.y;

    if (e.mods.isAnyMouseButtonDown())
    {
        const int target = columnAt (e.position.x);

        for (int i = 0; i < numColumns; ++i)
        {
            auto& slider = sliders[(size_t) i];
            const auto sliderEvent = e.getEventRelativeTo (&slider);
            // Only the bar under the pointer is drawn held; every other bar loses the held look.
            TzCLAF_HexaSlider::setHeld (slider, i == target);

            // The bar under the pointer jumps to the pointer height; the others get a mouseUp,
            // which ends any press they had when the pointer moved on.
            if (i == target)
                slider.mouseDown (sliderEvent);
            else
                slider.mouseUp (sliderEvent);
        }

        showValueBubble (sliders[(size_t) target]);
    }

    // Every bar, including the one just pressed, is released after every event, so each event
    // makes at most one jump and one complete change gesture, and no bar is left mid-drag between
    // events.
    for (int i = 0; i < numColumns; ++i)
    {
        auto& slider = sliders[(size_t) i];
        slider.mouseUp (e.getEventRelativeTo (&slider));
    }
}
