#include "Engine/TzOrvane_SeqUnit_Hexa.h"
#include "Model/WeightedChoice.h"

#include <cmath>
#include <limits>

namespace
{
float clampGate (float value)           { return juce::jlimit (0.01f, 0.999999f, value); }
int weightOf (float value)              { return (int) (value * 100.0f); }

// A value drawn between two bounds given in either order; equal bounds need no draw.
float drawBetween (TzRandomSource& random, float a, float b)
{
    if (a == b)
        return a;

    const float lower = juce::jmin (a, b), higher = juce::jmax (a, b);
    return lower + (higher - lower) * random.nextFloat();
}
} // namespace

TzOrvane_SeqUnit_Hexa::TzOrvane_SeqUnit_Hexa()
{
    numUnitNotes = 0;
    lastPlayedPattern = -1;
    initParameters();
    updateTiming();
}

void TzOrvane_SeqUnit_Hexa::initParameters()
{
    numUnitNotes = 0;

    for (auto& record : patterns)
        for (const int i : TzParamTable::patternParameters)
            storeInRecord (record, i, TzParamTable::getDefault (i));
}

void TzOrvane_SeqUnit_Hexa::storeInRecord (PatternRecord& record, int parameterIndex, float value)
{
    const auto& row = TzParamTable::row (parameterIndex);
    const auto element = (size_t) row.element;

    switch (row.drives)
    {
        case TzParamSetting::pitch:         record.pitch[element].store ((int) value); break;
        case TzParamSetting::moveWeight:    record.moveWeights[element].store (weightOf (value)); break;
        case TzParamSetting::centreWeight:  record.centreWeights[element].store (weightOf (value)); break;
        case TzParamSetting::octaveWeight:  record.octaveWeights[element].store (weightOf (value)); break;
        case TzParamSetting::velocityBound: (element == 0 ? record.velocityA : record.velocityB).store (value); break;
        case TzParamSetting::gateBound:     (element == 0 ? record.gateA : record.gateB).store (clampGate (value)); break;
        case TzParamSetting::probability:   record.probability.store (value); break;

        case TzParamSetting::sequencerKind: case TzParamSetting::pattern: case TzParamSetting::chainerOnOff:
        case TzParamSetting::chainerSize: case TzParamSetting::chainerSpeed: case TzParamSetting::chainerSlot:
        case TzParamSetting::midiKeyControl: case TzParamSetting::midiMute: case TzParamSetting::octave:
        case TzParamSetting::transpose: case TzParamSetting::swing: case TzParamSetting::root:
        case TzParamSetting::scale: case TzParamSetting::division:
            break;
    }
}

void TzOrvane_SeqUnit_Hexa::onParameterChanged (int parameterIndex, float value)
{
    setPatternParameter (juce::jlimit (0, numPatterns - 1, selectedPattern.load()), parameterIndex, value);
}

void TzOrvane_SeqUnit_Hexa::setPatternParameter (int patternIndex, int parameterIndex, float value)
{
    if (juce::isPositiveAndBelow (parameterIndex, TzParamTable::numParameters) && TzParamTable::isPerPattern (parameterIndex)
        && juce::isPositiveAndBelow (patternIndex, numPatterns))
        storeInRecord (patterns[(size_t) patternIndex], parameterIndex, value);
}

int TzOrvane_SeqUnit_Hexa::advanceCursor (int k, bool checkPlayedPattern)
{
    auto& record = patterns[(size_t) k];

    // A change of the played pattern starts its walk again from the centre.
    if (checkPlayedPattern && k != lastPlayedPattern)
    {
        lastPlayedPattern = k;
        record.position = -1;
    }

    int next = 0;
    const int p = record.position;

    if (p >= 1 && p <= 6)
    {
        // Clockwise, anticlockwise, stay, jump, centre. The choice and the position are random,
        // so the moves are worked out without a branch and picked from a table; only a jump
        // draws again.
        const int moves[] { p % 6 + 1, (p + 4) % 6 + 1, p, 0, 0 };
        const int move = chooseWeighted (random, record.moveWeights);
        next = moves[move];
        if (move == 3)
            next = 1 + random.nextInt (6);
    }
    else if (p == 0)
    {
        next = chooseWeighted (random, record.centreWeights);
    }

    const float probability = record.probability.load (std::memory_order_relaxed);
    record.playStep = probability == 1.0f ? true : probability > random.nextFloat();
    record.position = next;
    return next;
}

void TzOrvane_SeqUnit_Hexa::findGateEnds()
{
    // A note's end stays put within a stretch: its origin, its remaining gate and the timing
    // change only between stretches.
    for (int k = 0; k < numUnitNotes; ++k)
        unitNotes[(size_t) k].end = gateEndSample (unitNotes[(size_t) k]);
}

void TzOrvane_SeqUnit_Hexa::endUnitNotesAtStop (TzSeqBlock& block)
{
    while (numUnitNotes > 0)
        endUnitNote (block, 0, 0);
}

int TzOrvane_SeqUnit_Hexa::gateEndSample (const UnitNote& n) const
{
    if (n.remainingGate <= 0.0)
        return n.origin;
    if (! (gatePhaseIncrement > 0.0))
        return std::numeric_limits<int>::max();

    // origin + ceil (samples), or the largest int where that would not fit. Up to that, the
    // ceiling is the truncation plus whether anything was cut off: the same number without the
    // branches a library ceiling takes on whether the gate ends on a whole sample.
    const double samples = n.remainingGate / gatePhaseIncrement;
    if (! (samples <= (double) std::numeric_limits<int>::max() - (double) n.origin - 1.0))
        return std::numeric_limits<int>::max();

    const int whole = (int) samples;
    return n.origin + whole + ((double) whole < samples ? 1 : 0);
}

void TzOrvane_SeqUnit_Hexa::endUnitNote (TzSeqBlock& block, int index, int sampleInStretch)
{
    const auto& n = unitNotes[(size_t) index];
    sendNoteOff (block.notes, n.note, n.channel, block.writeOffset + sampleInStretch, block.activeNotes);

    for (int k = index + 1; k < numUnitNotes; ++k)
        unitNotes[(size_t) (k - 1)] = unitNotes[(size_t) k];
    --numUnitNotes;
}

void TzOrvane_SeqUnit_Hexa::endNotesWhoseGateEndsBefore (TzSeqBlock& block, int limit)
{
    for (int k = 0; k < numUnitNotes;)
    {
        const int end = unitNotes[(size_t) k].end;
        if (end < limit)
            endUnitNote (block, k, end);
        else
            ++k;
    }
}

void TzOrvane_SeqUnit_Hexa::startNote (TzSeqBlock& block, int note, float velocity, float gate)
{
    const int at = block.stepSampleOffset;

    // Notes whose gates end on the step's own sample end before it starts. Of two notes still
    // sounding, the older gives way to the new one; so does a note of the same pitch, whose
    // note-off would otherwise cut the new one short.
    endNotesWhoseGateEndsBefore (block, at + 1);
    if (numUnitNotes >= 2)
        endUnitNote (block, 0, at);
    for (int k = 0; k < numUnitNotes;)
    {
        if (unitNotes[(size_t) k].note == note && unitNotes[(size_t) k].channel == block.channel)
            endUnitNote (block, k, at);
        else
            ++k;
    }
    if (numUnitNotes == maxUnitNotes)
        endUnitNote (block, 0, at);

    sendNoteOn (block.notes, note, velocity, block.channel, block.writeOffset + at, block.activeNotes);

    // At least one sample long, so the note-off always follows its note-on.
    auto& started = unitNotes[(size_t) numUnitNotes++];
    started = { block.channel, note, at, juce::jmax ((double) gate, gatePhaseIncrement) };
    started.end = gateEndSample (started);
}

void TzOrvane_SeqUnit_Hexa::carryGatesPastStretch (int stretchLength)
{
    for (int k = 0; k < numUnitNotes; ++k)
    {
        auto& n = unitNotes[(size_t) k];
        n.remainingGate -= (double) (stretchLength - n.origin) * gatePhaseIncrement;
        n.origin = 0;
    }
}

void TzOrvane_SeqUnit_Hexa::generateBlock (TzSeqBlock& block)
{
    applyPendingTiming();

    if (! block.playing)
    {
        endUnitNotesAtStop (block);
        block.stepInOut = 0;

        if (hasPlayed)
        {
            hasPlayed = false;
            numUnitNotes = 0;
            lastPlayedPattern = -1;
            for (auto& record : patterns)
                record.position = -1;
        }
        return;
    }

    hasPlayed = true;
    findGateEnds();
    const int shown = juce::jlimit (0, numPatterns - 1, selectedPattern.load (std::memory_order_relaxed));
    const int played = block.chainPattern >= 0 ? juce::jlimit (0, numPatterns - 1, block.chainPattern) : shown;

    // After a start, the walk stands as many moves into the cycle as the clock does.
    if (block.stepTriggered && restartRequested.load (std::memory_order_relaxed) && restartRequested.exchange (false))
    {
        const int moves = block.stepInOut % 16;
        for (int m = 0; m < moves; ++m)
            advanceCursor (played, true);
    }

    int newPosition = -1, shownPosition = -1;
    bool shownAdvanced = false;

    if (block.stepTriggered)
        newPosition = advanceCursor (played, true);

    if (block.chainPattern >= 0 && block.stepTriggered && played != shown)
    {
        shownPosition = advanceCursor (shown, false);
        shownAdvanced = true;
    }

    auto& record = patterns[(size_t) played];

    if (block.stepTriggered && record.playStep && newPosition >= 0)
    {
        const int octave = chooseWeighted (random, record.octaveWeights);
        const int pitch = record.pitch[(size_t) newPosition].load (std::memory_order_relaxed);
        const int note = juce::jlimit (0, 127, block.quantizer.quantize (pitch + 48)
                                                   + transposition.load (std::memory_order_relaxed)
                                                   + octaveOffset.load (std::memory_order_relaxed)
                                                   + 12 * octave - 24);

        const float velocity = juce::jlimit (0.01f, 1.0f, drawBetween (random, record.velocityA.load(), record.velocityB.load()));
        const float gate = juce::jlimit (0.01f, 0.995f, drawBetween (random, record.gateA.load(), record.gateB.load()));
        record.gateLength = gate;

        startNote (block, note, velocity, gate);
    }

    // Every gate that ends inside the stretch ends on its own sample, the new note's included.
    endNotesWhoseGateEndsBefore (block, block.numSamples);
    carryGatesPastStretch (block.numSamples);

    if (block.stepTriggered)
        block.stepInOut = shownAdvanced ? shownPosition : newPosition;
}
