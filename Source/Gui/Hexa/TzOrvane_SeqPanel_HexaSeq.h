/*
 * Declares the hexa sequencer panel, which owns its seven child panels and the randomise/reset
 * pair by value and exposes each through a reference getter. Layout is plain data produced by the
 * static layoutFor, so geometry can be computed and checked without building a component. The
 * constructor needs the parameter tree, a command runner for the pair and the step position Value
 * for the knob panel.
 */
#pragma once

#include "Gui/Hexa/TzHexaSeq_GateBehavePanel.h"
#include "Gui/Hexa/TzHexaSeq_KnobPanel.h"
#include "Gui/Hexa/TzHexaSeq_KnobRangeBehavePanel.h"
#include "Gui/Hexa/TzHexaSeq_ProbBehavePanel.h"
#include "Gui/Hexa/TzHexaSeq_Step0BehavePanel.h"
#include "Gui/Hexa/TzHexaSeq_StepBehavePanel.h"
#include "Gui/Hexa/TzHexaSeq_VeloBehavePanel.h"
#include "Gui/Common/TzEditorCommands.h"
#include "Gui/Common/TzOrvane_SeqPanel_Base.h"
#include "Gui/Hexa/TzOrvane_SeqPanel_RndRstButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The hexa sequencer's panel: the six behaviour panels on the left, the hexagon of pitch knobs on
// the right, and the randomise/reset pair for the pitches in the knob area's corner.
class TzOrvane_SeqPanel_HexaSeq : public TzOrvane_SeqPanel_Base
{
public:
    TzOrvane_SeqPanel_HexaSeq (juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand,
                               juce::Value stepPosition);

    // Passes the map text straight on to the knob panel.
    void setMapText (const juce::String& mapText) override;

    void paint (juce::Graphics&) override;
    void calculateLayout() override;

    // knobArea and behaveArea are only drawn as frames; every other rectangle becomes the bounds
    // of one child.
    struct Layout
    {
        juce::Rectangle<int> knobArea, behaveArea, knobPanel, step, step0, knobRange, velo, gate, prob, rndRst;
    };
    // Static and free of component state, so equal sizes always give equal layouts.
    static Layout layoutFor (int width, int height);

    TzHexaSeq_KnobPanel& getKnobPanel() noexcept                     { return knobPanel; }
    TzHexaSeq_StepBehavePanel& getStepPanel() noexcept               { return stepPanel; }
    TzHexaSeq_Step0BehavePanel& getStep0Panel() noexcept             { return step0Panel; }
    TzHexaSeq_KnobRangeBehavePanel& getKnobRangePanel() noexcept     { return knobRangePanel; }
    TzHexaSeq_VeloBehavePanel& getVeloPanel() noexcept               { return veloPanel; }
    TzHexaSeq_GateBehavePanel& getGatePanel() noexcept               { return gatePanel; }
    TzHexaSeq_ProbBehavePanel& getProbPanel() noexcept               { return probPanel; }
    TzOrvane_SeqPanel_RndRstButton& getRndRstPair() noexcept         { return rndRstPair; }

protected:
    void placeChildren() override;

private:
    TzHexaSeq_KnobPanel knobPanel;
    TzHexaSeq_StepBehavePanel stepPanel;
    TzHexaSeq_Step0BehavePanel step0Panel;
    TzHexaSeq_KnobRangeBehavePanel knobRangePanel;
    TzHexaSeq_VeloBehavePanel veloPanel;
    TzHexaSeq_GateBehavePanel gatePanel;
    TzHexaSeq_ProbBehavePanel probPanel;
    TzOrvane_SeqPanel_RndRstButton rndRstPair;

    // Last result of layoutFor; placeChildren and paint read it, and calculateLayout refreshes it.
    Layout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_SeqPanel_HexaSeq)
};
