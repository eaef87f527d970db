/*
 * Places the seven pitch knob units on a hexagon around a centre unit and lights the one at the
 * published step position. setup binds each unit to its pitch parameter; setStepPosition points a
 * juce::Value at the processor's position, and each change of it triggers an async update that
 * moves the lit LED from the previous unit to the new one. resized derives unit bounds and the
 * connecting line path from the static layoutFor, and paint strokes those lines underneath the
 * units.
 */
#include "Gui/Hexa/TzHexaSeq_KnobPanel.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"

TzHexaSeq_KnobPanel::TzHexaSeq_KnobPanel()
{
    for (int i = 0; i < numUnits; ++i)
    {
        units[(size_t) i] = std::make_unique<TzHexaSeq_KnobUnit>();
        units[(size_t) i]->setPositionNumber (i);
        addAndMakeVisible (*units[(size_t) i]);
    }

    setOpaque (true);
}

TzHexaSeq_KnobPanel::~TzHexaSeq_KnobPanel()
{
    // Stops listening so the shared position value cannot call back into a destroyed panel.
    stepPosition.removeListener (this);
}

void TzHexaSeq_KnobPanel::setup (juce::AudioProcessorValueTreeState& parameters)
{
    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i]->attachParameter (parameters, TzParamTable::getId (TzParamTable::indexOf (TzParamSetting::pitch, i)));
}

void TzHexaSeq_KnobPanel::setStepPosition (juce::Value position)
{
    // Listening is switched off while the value is re-pointed and back on afterwards, so only the
    // new source drives the lit unit.
    stepPosition.removeListener (this);
    stepPosition.referTo (position);
    stepPosition.addListener (this);
}

void TzHexaSeq_KnobPanel::setMapText (const juce::String& mapText)
{
    for (auto& unit : units)
        unit->setMapText (mapText);
}

void TzHexaSeq_KnobPanel::valueChanged (juce::Value&)
{
    // While the panel is disabled position changes are dropped and the lit unit stays where it
    // was.
    if (isEnabled())
        triggerAsyncUpdate();
}

void TzHexaSeq_KnobPanel::handleAsyncUpdate()
{
    // Clamps stray positions: a value of 9 lights unit 6, any negative value unit 0.
    const int position = juce::jlimit (0, numUnits - 1, (int) stepPosition.getValue());

    if (position == litPosition)
        return;

    // litPosition starts at -1, so the first update only lights a unit and switches none off.
    if (litPosition >= 0)
        units[(size_t) litPosition]->setLit (false);

    units[(size_t) position]->setLit (true);
    litPosition = position;
}

TzHexaSeq_KnobPanel::Layout TzHexaSeq_KnobPanel::layoutFor (int width, int height)
{
    using tzlayout::rnd;
    Layout l;

    // Every unit is a square 23% of the width; at width 400 that is 92 pixels, so the centre unit
    // spans x 154 to 246.
    const int size = tzlayout::trunc (0.23f, width);
    const int cx = width / 2, cy = height / 2;

    // Position 0 is the centre, 1 the top, then clockwise on screen: upper right, lower right,
    // bottom, lower left, upper left.
    const juce::Point<int> centres[numUnits] {
        { cx, cy },
        { cx, rnd (0.15f, height) },
        { rnd (0.85f, width), rnd (0.3f, height) },
        { rnd (0.85f, width), rnd (0.7f, height) },
        { cx, rnd (0.85f, height) },
        { rnd (0.15f, width), rnd (0.7f, height) },
        { rnd (0.15f, width), rnd (0.3f, height) },
    };

    for (int i = 0; i < numUnits; ++i)
        l.units[(size_t) i] = { centres[i].x - size / 2, centres[i].y - size / 2, size, size };

    // The line thickness is 1% of the height, never below 1 pixel.
    l.lineThickness = (float) tzlayout::atLeast1 (rnd (0.01f, height));
    return l;
}

void TzHexaSeq_KnobPanel::calculateLayout()
{
    const auto l = layoutFor (getWidth(), getHeight());
    unitBounds = l.units;
    lineThickness = l.lineThickness;

    auto centreOf = [this] (int i)
    {
        const auto& r = unitBounds[(size_t) i];
        return juce::Point<float> ((float) (r.getX() + r.getWidth() / 2), (float) (r.getY() + r.getHeight() / 2));
    };

    // The ring with the vertical diagonal (4 → 1 through the centre), then the other two diagonals.
    linesPath.clear();
    linesPath.startNewSubPath (centreOf (4));
    for (int i : { 1, 2, 3, 4, 5, 6, 1 })
        linesPath.lineTo (centreOf (i));

    // Units 2 and 5, and 3 and 6, sit mirrored about the centre, so these two diagonals also cross
    // at unit 0.
    linesPath.startNewSubPath (centreOf (2));
    linesPath.lineTo (centreOf (5));
    linesPath.startNewSubPath (centreOf (3));
    linesPath.lineTo (centreOf (6));
}

void TzHexaSeq_KnobPanel::resized()
{
    calculateLayout();

    // The bounds come from the layout just calculated, so units and lines always match.
    for (size_t i = 0; i < (size_t) numUnits; ++i)
        units[i]->setBounds (unitBounds[i]);
}

void TzHexaSeq_KnobPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
    g.setColour (palette.colourHexa.darker (0.1f).withAlpha (0.32f));
    g.strokePath (linesPath, juce::PathStrokeType (lineThickness));
}
