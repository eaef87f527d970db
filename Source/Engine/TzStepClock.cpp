#include "Engine/TzStepClock.h"

#include <algorithm>

namespace
{
constexpr int chainSpeedTable[] { 4, 8, 16 };
}

TzStepClock::TzStepClock()
{
    recomputeIncrements();
}

void TzStepClock::setTempo (double newTempo)
{
    tempo = newTempo;
    recomputeIncrements();
}

void TzStepClock::setSampleRate (double newRate)
{
    sampleRate = newRate > 0.0 ? newRate : 44100.0;
    recomputeIncrements();
}

void TzStepClock::setSwingParameter (float value)
{
    swing.store (tzclock::swingAmount ((double) value));
}

void TzStepClock::setChainSpeed (int speedIndex)
{
    stepsPerChainSlot.store (chainSpeedTable[std::clamp (speedIndex, 0, 2)]);
}

void TzStepClock::recomputeIncrements()
{
    phaseIncrement = tzclock::cyclePhaseIncrement (tempo, sampleRate, appliedDivision);
    swingIncrement = tzclock::stepIncrement (tempo, sampleRate, appliedDivision);
    beatsPerSample = tzclock::beatsPerSample (tempo, sampleRate);
    cyclesPerBeat = tzclock::cyclesPerBeat (appliedDivision);
}

void TzStepClock::applyPendingDivision()
{
    // A new division restarts the cycle count, so the step number restarts below 16.
    const int requested = division.load (std::memory_order_relaxed);
    if (requested != appliedDivision)
    {
        appliedDivision = requested;
        recomputeIncrements();
        cycleCountRestarts = true;
    }
}

void TzStepClock::resetPosition()
{
    currentStep = -1;
    cycleCountRestarts = true;
    chainSlotCount = 0;
    chainStepCounter = -1;
    // A hold under way when the transport stopped must not shorten the first swung step after
    // the restart.
    hold.step = -1;
    grid.numSamples = 0;
    searchFrom = 0;
}

void TzStepClock::synchroniseToHost (double ppq, int numSamples)
{
    applyPendingDivision();

    // A jump back (a loop) restarts the cycle count.
    if (ppq < lastPpq)
        cycleCountRestarts = true;
    lastPpq = ppq;

    // A hold carries over from the block before at that block's rate; only the samples the clock
    // was walked through count.
    if (hold.step >= 0)
    {
        hold.elapsedAtOrigin += (double) (grid.numSamples - hold.origin) * hold.increment;
        hold.origin = 0;
    }

    grid = { ppq, beatsPerSample, cyclesPerBeat, std::max (0, numSamples) };
    searchFrom = 0;

    hold.swing = swing.load (std::memory_order_relaxed);
    hold.increment = swingIncrement;

    if (cycleCountRestarts && grid.numSamples > 0)
    {
        cycleCountRestarts = false;
        firstCycle = grid.first.index >> 4;
    }

    // A hold belongs to the step that is due: when the host moved somewhere else (a loop, a
    // relocation), a step due there is held for its full swing.
    if (hold.step >= 0 && (grid.numSamples == 0 || (int) (grid.first.index & 15) != hold.step))
        hold.step = -1;

    // The remainder keeps the sign of the dividend, so -1 (after a reset) stays -1.
    chainStepCounter = currentStep % stepsPerChainSlot.load (std::memory_order_relaxed);
}

TzStepClock::StepReport TzStepClock::nextStepStart()
{
    StepReport report;
    report.chainSlots = chainSlotCount;

    if (searchFrom >= grid.numSamples)
        return report;

    const auto found = stepFinder (grid, currentStep, hold, searchFrom);
    if (! found.found)
    {
        searchFrom = grid.numSamples;
        return report;
    }

    // Whichever step starts ends any hold under way.
    hold.step = -1;
    currentStep = found.step;
    // A start in the step the block ends in is the block's last: the rest needs no search.
    searchFrom = found.cycle * 16 + found.step == grid.lastStepIndex ? grid.numSamples : found.sample + 1;

    report.started = true;
    report.stepNumber = (int) (found.cycle - firstCycle) * 16 + found.step;
    report.offset = found.sample;

    if (++chainStepCounter >= stepsPerChainSlot.load (std::memory_order_relaxed))
    {
        ++chainSlotCount;
        chainStepCounter = 0;
    }

    report.chainSlots = chainSlotCount;
    return report;
}
