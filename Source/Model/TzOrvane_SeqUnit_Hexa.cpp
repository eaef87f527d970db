/*
 * Turns the hexa walk into MIDI, one audio block at a time. When a step fires, generateBlock moves
 * the played pattern's cursor. It ends held notes once the gate phase passes the drawn gate
 * length, then starts a new note at the step's sample offset. Parameter ids map to 29 per-pattern
 * slots through localIndexOf. onParameterChanged writes into the selected pattern and
 * setPatternParameter into any pattern, both as atomic stores that the audio thread reads relaxed.
 * At most two of this unit's notes are held; a step with two already held ends the oldest first.
 */
#include "Model/TzOrvane_SeqUnit_Hexa.h"
#include "Model/WeightedChoice.h"

#include <cmath>
#include <cstring>

namespace
{
float clampGate (float value)           { return juce::jlimit (0.01f, 0.999999f, value); }
// Weights are kept as whole numbers, truncated: 0.5 gives 50 and 0.999 gives 99.
int weightOf (float value)              { return (int) (value * 100.0f); }

// A value drawn between two bounds given in either order; equal bounds need no draw.
float drawBetween (TzRandomSource& random, float a, float b)
{
    // Equal bounds consume no random number, so later draws take a different sequence than they
    // would with distinct bounds.
    if (a == b)
        return a;

    const float lower = juce::jmin (a, b), higher = juce::jmax (a, b);
    return lower + (higher - lower) * random.nextFloat();
}
} // namespace

TzOrvane_SeqUnit_Hexa::TzOrvane_SeqUnit_Hexa()
{
    unitNotes.clear();
    lastPlayedPattern = -1;
    initParameters();
    updateTiming();
}

int TzOrvane_SeqUnit_Hexa::localIndexOf (const juce::String& id)
{
    // "hexa_pitch_step" + 0..6, "hexa_stepbehave" + 1..5, "hexa_step0behave" + 1..7,
    // "hexa_knobrange" + 1..5, then the five range and probability ids.
    struct Prefix { const char* text; int first, last, base; };
    // The index is base plus the digit. For example, "hexa_step0behave3" gives 11 + 3 = 14,
    // "hexa_stepbehave1" gives 7 and "hexa_knobrange5" gives 23.
    static const Prefix prefixes[] {
        { "hexa_pitch_step", 0, 6, 0 },
        { "hexa_step0behave", 1, 7, 11 },
        { "hexa_stepbehave", 1, 5, 6 },
        { "hexa_knobrange", 1, 5, 18 },
    };

    for (const auto& p : prefixes)
    {
        if (id.startsWith (p.text))
        {
            // Exactly one digit follows the prefix. It is read in place: hosts deliver automation
            // on the audio thread, where a substring would allocate.
            const int prefixLength = (int) std::strlen (p.text);
            // The length test rejects longer suffixes such as "hexa_pitch_step10".
            if (id.length() != prefixLength + 1)
                return -1;

            const auto digit = id[prefixLength];
            if (digit < '0' || digit > '9')
                return -1;

            const int n = (int) (digit - '0');
            // A digit outside the prefix's range, such as "hexa_stepbehave0" or
            // "hexa_stepbehave6", gives -1 rather than landing in a neighbouring block.
            return (n >= p.first && n <= p.last) ? p.base + n : -1;
        }
    }

    // These five ids take indices 24 to 28 in this order, the order storeLocal reads them in.
    static const char* const tail[] { "hexa_velorange1", "hexa_velorange2", "hexa_gaterange1", "hexa_gaterange2", "hexa_prob1" };
    for (int i = 0; i < 5; ++i)
        if (id == tail[i])
            return 24 + i;

    return -1;
}

void TzOrvane_SeqUnit_Hexa::initParameters()
{
    unitNotes.clear();

    for (auto& record : patterns)
    {
        for (auto& p : record.pitch)          p.store (0);
        for (auto& w : record.moveWeights)    w.store (50);
        for (auto& w : record.centreWeights)  w.store (50);
        // Only octave index 2 has weight, and that index adds 12 * 2 - 24 = 0 semitones, so a
        // fresh pattern always plays at its own octave.
        const int octaves[] { 0, 0, 100, 0, 0 };
        for (int k = 0; k < 5; ++k)           record.octaveWeights[(size_t) k].store (octaves[k]);
    }
}

void TzOrvane_SeqUnit_Hexa::storeLocal (PatternRecord& record, int i, float value)
{
    // Ranges: 0-6 pitch, 7-11 move weights, 12-18 centre weights, 19-23 octave weights, then the
    // five single values. Any index above 28 stores nothing.
    if (i <= 6)        record.pitch[(size_t) i].store ((int) value);
    else if (i <= 11)  record.moveWeights[(size_t) (i - 7)].store (weightOf (value));
    else if (i <= 18)  record.centreWeights[(size_t) (i - 12)].store (weightOf (value));
    else if (i <= 23)  record.octaveWeights[(size_t) (i - 19)].store (weightOf (value));
    else if (i == 24)  record.velocityA.store (value);
    else if (i == 25)  record.velocityB.store (value);
    else if (i == 26)  record.gateA.store (clampGate (value));
    else if (i == 27)  record.gateB.store (clampGate (value));
    else if (i == 28)  record.probability.store (value);
}

void TzOrvane_SeqUnit_Hexa::onParameterChanged (const juce::String& id, float value)
{
    const int local = localIndexOf (id);
    if (local >= 0)
        storeLocal (patterns[(size_t) juce::jlimit (0, numPatterns - 1, selectedPattern.load())], local, value);
}

void TzOrvane_SeqUnit_Hexa::setPatternParameter (int patternIndex, const juce::String& id, float value)
{
    const int local = localIndexOf (id);
    // An unknown id or an out-of-range pattern stores nothing.
    if (local >= 0 && patternIndex >= 0 && patternIndex < numPatterns)
        storeLocal (patterns[(size_t) patternIndex], local, value);
}

int TzOrvane_SeqUnit_Hexa::advanceCursor (int k, bool checkPlayedPattern)
{
    // k must lie in 0..numPatterns-1; generateBlock clamps it before every call.
    auto& record = patterns[(size_t) k];

    // A change of the played pattern starts its walk again from the centre.
    if (checkPlayedPattern && k != lastPlayedPattern)
    {
        lastPlayedPattern = k;
        // Position -1 matches neither branch below, so the first move after a reset lands on 0,
        // the centre.
        record.position = -1;
    }

    int next = 0;
    const int p = record.position;

    if (p >= 1 && p <= 6)
    {
        for (int e = 0; e < 5; ++e)
            weightScratch[(size_t) e] = record.moveWeights[(size_t) e].load (std::memory_order_relaxed);

        // Choice 0 moves clockwise (6 wraps to 1) and choice 1 counter-clockwise (1 wraps to 6).
        // Choice 2 stays put, choice 3 jumps to any ring position including the current one, and
        // any other choice returns to the centre.
        switch (chooseWeighted (random, weightScratch, 5))
        {
            case 0:  next = p == 6 ? 1 : p + 1; break;
            case 1:  next = p == 1 ? 6 : p - 1; break;
            case 2:  next = p; break;
            case 3:  next = 1 + random.nextInt (6); break;
            default: next = 0; break;
        }
    }
    else if (p == 0)
    {
        for (int e = 0; e < 7; ++e)
            weightScratch[(size_t) e] = record.centreWeights[(size_t) e].load (std::memory_order_relaxed);

        // From the centre, the seven weights choose the next position directly, 0 (stay) to 6.
        next = chooseWeighted (random, weightScratch, 7);
    }

    const float probability = record.probability.load (std::memory_order_relaxed);
    // A probability of exactly 1 plays without a draw. Otherwise, for example, 0.25 plays when the
    // draw falls below 0.25.
    record.playStep = probability == 1.0f ? true : probability > random.nextFloat();
    record.position = next;
    return next;
}

void TzOrvane_SeqUnit_Hexa::endUnitNotesAtStop (TzSeqBlock& block)
{
    while (! unitNotes.isEmpty())
    {
        const auto n = unitNotes.oldest();
        // Every held note ends at the start of the block's write region.
        sendNoteOff (block.midiOut, n.note, n.channel, block.writeOffset, block.activeNotes);
        unitNotes.removeOldest();
    }
}

void TzOrvane_SeqUnit_Hexa::generateBlock (TzSeqBlock& block)
{
    applyPendingTiming();

    if (! block.playing)
    {
        endUnitNotesAtStop (block);
        block.stepInOut = 0;

        // Notes end on every stopped block, but the walk and the played-pattern memory reset only
        // once, on the first stopped block after playing.
        if (hasPlayed)
        {
            hasPlayed = false;
            unitNotes.clear();
            lastPlayedPattern = -1;
            for (auto& record : patterns)
                record.position = -1;
        }
        return;
    }

    hasPlayed = true;
    const int shown = juce::jlimit (0, numPatterns - 1, selectedPattern.load (std::memory_order_relaxed));
    // The chainer's pattern when it names one, otherwise the pattern being edited.
    const int played = block.chainPattern >= 0 ? juce::jlimit (0, numPatterns - 1, block.chainPattern) : shown;

    // After a start, the walk stands as many moves into the cycle as the clock does.
    if (block.stepTriggered && restartRequested.exchange (false))
    {
        // For example, a start at clock step 21 runs 21 % 16 = 5 silent moves before this step's
        // own move. The exchange makes this happen once per restart request.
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
        // While the chainer plays another pattern, the shown pattern walks too, without the reset
        // on a pattern change, and its position is the one reported back.
        shownPosition = advanceCursor (shown, false);
        shownAdvanced = true;
    }

    auto& record = patterns[(size_t) played];
    const int lastSample = block.writeOffset + block.numSamples - 1;

    // Gate end, tested before any new note, so a note never ends in the stretch it starts in.
    const double oldGatePhase = gatePhase;
    gatePhase = oldGatePhase + block.numSamples * gatePhaseIncrement;

    if (gatePhase >= record.gateLength && ! unitNotes.isEmpty())
    {
        int offset = 0;
        // Offset counts the samples until the phase reaches gateLength. For example, old phase
        // 0.4, gate 0.5 and increment 0.001 give 100. A gate already passed gives 0.
        if (record.gateLength > oldGatePhase && gatePhaseIncrement > 0.0)
            offset = (int) std::floor ((record.gateLength - oldGatePhase) / gatePhaseIncrement);

        // The end may fall exactly on the stretch's end; keep it inside the block, where every
        // host delivers it.
        const int writeAt = juce::jmin (block.writeOffset + offset, lastSample);

        while (! unitNotes.isEmpty())
        {
            const auto n = unitNotes.oldest();
            // Only the last remaining note ends at the computed sample; older ones end at the
            // start of the block.
            if (unitNotes.size() == 1)
            {
                sendNoteOff (block.midiOut, n.note, n.channel, writeAt, block.activeNotes);
            }
            else
            {
                block.midiOut.addEvent (juce::MidiMessage::noteOff (n.channel, n.note), block.writeOffset);
                block.activeNotes.removeOldest();
            }
            unitNotes.removeOldest();
        }
    }

    if (block.stepTriggered && record.playStep && newPosition >= 0)
    {
        // With two notes held, the oldest ends now, so the new note makes at most two again.
        if (unitNotes.size() >= 2)
        {
            const auto n = unitNotes.oldest();
            sendNoteOff (block.midiOut, n.note, n.channel, block.writeOffset, block.activeNotes);
            unitNotes.removeOldest();
        }

        for (int e = 0; e < 5; ++e)
            weightScratch[(size_t) e] = record.octaveWeights[(size_t) e].load (std::memory_order_relaxed);

        const int octave = chooseWeighted (random, weightScratch, 5);
        const int pitch = record.pitch[(size_t) newPosition].load (std::memory_order_relaxed);
        // Octave index 0 to 4 adds -24 to +24 semitones on top of the quantized pitch and both
        // offsets. The total is clamped to the MIDI range 0..127.
        const int note = juce::jlimit (0, 127, block.quantizer.quantize (pitch + 48)
                                                   + transposition.load (std::memory_order_relaxed)
                                                   + octaveOffset.load (std::memory_order_relaxed)
                                                   + 12 * octave - 24);

        const float velocity = juce::jlimit (0.01f, 1.0f, drawBetween (random, record.velocityA.load(), record.velocityB.load()));
        // The gate is capped at 0.995 here, although stored bounds may reach 0.999999.
        const float gate = juce::jlimit (0.01f, 0.995f, drawBetween (random, record.gateA.load(), record.gateB.load()));
        record.gateLength = gate;

        sendNoteOn (block.midiOut, note, velocity, block.channel, block.writeOffset + block.stepSampleOffset, block.activeNotes);
        unitNotes.append (block.channel, note);

        // Only the samples after the note's start count. For example, a 512-sample block with step
        // offset 200 starts the phase at 312 increments.
        gatePhase = (block.numSamples - block.stepSampleOffset) * gatePhaseIncrement;
    }

    if (block.stepTriggered)
        block.stepInOut = shownAdvanced ? shownPosition : newPosition;
}
