/*
 * Assembles the hexa sequencer panel: the constructor adds every child, binds the knob panel and
 * six behaviour panels to the parameter tree, and wires the "R"/"C" pair to the pitch commands.
 * All geometry comes from the static layoutFor, a pure function of width and height.
 * calculateLayout stores its result in layout, and both placeChildren and paint read that stored
 * copy, so they reflect the size last passed through calculateLayout. paint draws only the
 * background and the two area frames; the children draw themselves.
 */
#include "Gui/Hexa/TzOrvane_SeqPanel_HexaSeq.h"
#include "Gui/Common/TzLayoutMath.h"

TzOrvane_SeqPanel_HexaSeq::TzOrvane_SeqPanel_HexaSeq (juce::AudioProcessorValueTreeState& parameters,
                                                      const TzCommandRunner& runCommand, juce::Value stepPosition)
{
    for (juce::Component* child : std::initializer_list<juce::Component*> { &knobPanel, &stepPanel, &step0Panel,
                                                                             &knobRangePanel, &veloPanel, &gatePanel,
                                                                             &probPanel, &rndRstPair })
        addAndMakeVisible (child);

    // The knob panel is set up from the parameters and also receives the shared step position
    // Value; each behaviour panel is bound to its own TzParamSetting group.
    knobPanel.setup (parameters);
    knobPanel.setStepPosition (stepPosition);
    stepPanel.setup (parameters, TzParamSetting::moveWeight);
    step0Panel.setup (parameters, TzParamSetting::centreWeight);
    knobRangePanel.setup (parameters, TzParamSetting::octaveWeight);
    veloPanel.setup (parameters, TzParamSetting::velocityBound);
    gatePanel.setup (parameters, TzParamSetting::gateBound);
    probPanel.setup (parameters, TzParamSetting::probability);

    // The pair acts on the seven pitches.
    const juce::String pairPrefix ("hexa_pitch");
    // Button 0 is the "R" button and button 1 the "C" button, so these ids become "rnd_hexa_pitch"
    // and "rst_hexa_pitch".
    rndRstPair.getButton (0).setComponentID ("rnd_" + pairPrefix);
    rndRstPair.getButton (1).setComponentID ("rst_" + pairPrefix);
    tzcommands::wire (rndRstPair.getButton (0), TzEditorCommand::randomizeHexaPitch, runCommand);
    tzcommands::wire (rndRstPair.getButton (1), TzEditorCommand::resetHexaPitch, runCommand);

    setOpaque (true);
}

void TzOrvane_SeqPanel_HexaSeq::setMapText (const juce::String& mapText)
{
    knobPanel.setMapText (mapText);
}

TzOrvane_SeqPanel_HexaSeq::Layout TzOrvane_SeqPanel_HexaSeq::layoutFor (int width, int height)
{
    using namespace tzlayout;
    Layout l;

    // Margin m is a fraction of the width and is kept at least 1 pixel, so even a very narrow
    // panel keeps its frames off the edge.
    const int m = atLeast1 (rnd (0.005f, width));
    const auto inner = juce::Rectangle<int> (0, 0, width, height).reduced (m);

    // The knob area's left edge is computed from the inner width but used as an absolute x, and
    // jmin keeps it no further right than inner.getRight().
    const int knobLeft = juce::jmin (inner.getRight(), inner.getWidth() - trunc (0.25f, inner.getWidth()));
    l.knobArea = inner.withLeft (knobLeft);
    // The behaviour area starts at m and ends m before knobLeft; with m = 4 and knobLeft = 594 it
    // spans x 4 to 590, leaving a 4-pixel gap before the knob area, and jmax stops the width from
    // going negative.
    l.behaveArea = { m, inner.getY(), juce::jmax (0, knobLeft - m - m), inner.getHeight() };

    l.knobPanel = l.knobArea.reduced (rnd (0.02f, height));

    const int gap = atLeast1 (rnd (0.007f, width));
    const auto row = l.behaveArea.reduced (rnd (0.03f, height), rnd (0.07f, height));
    const int a = l.behaveArea.getWidth();

    // Places the next rectangle gap pixels to the right of the previous one, on the same row with
    // the same y and height.
    auto next = [&row, gap] (juce::Rectangle<int> previous, int w)
    {
        return row.withX (previous.getRight() + gap).withWidth (w);
    };

    // Widths are 20, 28, 20, 10 and 10 percent of the behaviour width a, with gaps between them,
    // in the order step, step0, knobRange, velo, gate.
    l.step = row.withWidth (trunc (0.2f, a));
    l.step0 = next (l.step, trunc (0.28f, a));
    l.knobRange = next (l.step0, trunc (0.2f, a));
    l.velo = next (l.knobRange, trunc (0.1f, a));
    l.gate = next (l.velo, trunc (0.1f, a));
    const int probX = l.gate.getRight() + gap;
    // prob takes what is left up to 0.993 of a, measured against its absolute x; jmax makes a
    // crowded row give an empty rectangle instead of a negative width.
    l.prob = row.withX (probX).withWidth (juce::jmax (0, trunc (0.993f, a) - probX));

    // The pair is positioned by fractions of the whole panel but sized from the knob area, so it
    // stays proportional to the knob frame.
    l.rndRst = { rnd (0.95f, width), rnd (0.861f, height), trunc (0.15f, l.knobArea.getWidth()),
                 trunc (0.079f, l.knobArea.getHeight()) };
    return l;
}

void TzOrvane_SeqPanel_HexaSeq::calculateLayout()
{
    // The base class computes its layout first, then this panel's own rectangles replace the
    // stored layout.
    TzOrvane_SeqPanel_Base::calculateLayout();
    layout = layoutFor (getWidth(), getHeight());
}

void TzOrvane_SeqPanel_HexaSeq::placeChildren()
{
    knobPanel.setBounds (layout.knobPanel);
    stepPanel.setBounds (layout.step);
    step0Panel.setBounds (layout.step0);
    knobRangePanel.setBounds (layout.knobRange);
    veloPanel.setBounds (layout.velo);
    gatePanel.setBounds (layout.gate);
    probPanel.setBounds (layout.prob);
    rndRstPair.setBounds (layout.rndRst);
}

void TzOrvane_SeqPanel_HexaSeq::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
    // Both frames use the hexa colour at 83% alpha with a 4-pixel corner radius and a 1-pixel
    // stroke.
    g.setColour (palette.colourHexa.withAlpha (0.83f));
    g.drawRoundedRectangle (layout.knobArea.toFloat(), 4.0f, 1.0f);
    g.drawRoundedRectangle (layout.behaveArea.toFloat(), 4.0f, 1.0f);
}
