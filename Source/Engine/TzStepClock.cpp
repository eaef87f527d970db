#include "Engine/TzStepClock.h"
#include "Engine/ClockMath.h"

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
    samplesPerBeat = sampleRate * 60.0 / tempo;
    recomputeIncrements();
}

void TzStepClock::setSampleRate (double newRate)
{
    sampleRate = newRate > 0.0 ? newRate : 44100.0;
    samplesPerBeat = sampleRate * 60.0 / tempo;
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
}

void TzStepClock::applyPendingDivision()
{
    // A new division restarts the cycle count, so the step number restarts below 16.
    const int requested = division.load (std::memory_order_relaxed);
    if (requested != appliedDivision)
    {
        appliedDivision = requested;
        recomputeIncrements();
        cycleCount = 0;
    }
}

void TzStepClock::resetPosition()
{
    currentStep = -1;
    phase = 0.0;
    cycleCount = 0;
    chainSlotCount = 0;
    chainStepCounter = -1;
    // A hold under way when the transport stopped must not shorten the first swung step after
    // the restart.
    swingAccumulator = 0.0;
    heldStep = -1;
}

void TzStepClock::synchroniseToHost (double ppq)
{
    applyPendingDivision();

    // A jump back (a loop) restarts the cycle count.
    if (ppq < lastPpq)
        cycleCount = 0;

    const double x = phaseIncrement * samplesPerBeat * ppq;
    phase = x - std::floor (x);
    lastPpq = ppq;
}

TzStepClock::StepReport TzStepClock::walkToNextStep (int fromSample, int toSample, int& resumeAt)
{
    applyPendingDivision();

    StepReport report;
    report.chainSlots = chainSlotCount;
    resumeAt = toSample;

    const int slotLength = stepsPerChainSlot.load (std::memory_order_relaxed);
    const double swingSteps = swing.load (std::memory_order_relaxed);

    // The remainder keeps the sign of the dividend, so -1 (after a reset) stays -1.
    chainStepCounter = currentStep % slotLength;

    for (int i = fromSample; i < toSample; ++i)
    {
        phase += phaseIncrement;
        if (phase > wrapLimit)
        {
            ++cycleCount;
            phase -= wrapLimit;
        }

        const int s = tzclock::stepOfPhase (phase);
        if (s == currentStep)
            continue;

        if ((s & 1) != 0)
        {
            // An odd step becomes due when the phase enters it and starts once `swing` steps
            // have elapsed; the sample at which it became due already counts. A hold belongs to
            // the step that is due: when a loop or a relocation makes another odd step due
            // before the held one started, the new one is held for its full swing.
            if (heldStep != s)
            {
                heldStep = s;
                swingAccumulator = 0.0;
            }

            swingAccumulator += swingIncrement;
            if (swingAccumulator < swingSteps)
                continue;
        }

        // Whichever step starts ends any hold under way.
        swingAccumulator = 0.0;
        heldStep = -1;
        currentStep = s;
        report.started = true;
        report.stepNumber = cycleCount * 16 + s;
        report.offset = i;

        if (++chainStepCounter >= slotLength)
        {
            ++chainSlotCount;
            chainStepCounter = 0;
        }

        report.chainSlots = chainSlotCount;
        resumeAt = i + 1;
        return report;
    }

    return report;
}
