#pragma once

#include "Engine/ClockMath.h"

#include <atomic>
#include <cstdint>

// Turns the host's tempo and position into sequencer steps: a cycle of 16 steps over the length
// of the chosen division, locked to the host position at every block start, with every odd step
// held back by the swing. It also counts steps into chain slots.
//
// A step starts on the first sample at or after its start on the host's grid. The clock finds
// that sample by solving the position formula for it, so a block costs a few evaluations per
// step it holds, not one per sample.
class TzStepClock
{
public:
    struct StepReport
    {
        bool started = false;
        int stepNumber = 0;   // cycleCount * 16 + step
        int offset = 0;       // sample index within the block
        int chainSlots = 0;   // completed chain slots
    };

    // How the next step start within a block is found. The clock's own search is the default;
    // tests and the timing tool swap in a sample-by-sample walk to hold it against.
    using StepFinder = tzclock::StepStart (*) (const tzclock::BlockGrid&, int currentStep, tzclock::SwingHold&, int from);

    TzStepClock();

    // Audio thread (or before playback).
    void setTempo (double newTempo);
    void setSampleRate (double newRate);

    // Any thread: parameter changes. They take effect on the audio thread at the next block.
    void setDivision (int row)               { division.store (row); }
    void setSwingParameter (float value);
    void setChainSpeed (int speedIndex);

    int getDivision() const                  { return division.load(); }
    double getSwing() const                  { return swing.load(); }
    int getStepsPerChainSlot() const         { return stepsPerChainSlot.load(); }

    void setStepFinder (StepFinder finder)   { stepFinder = finder; }

    // Audio thread.
    void resetPosition();

    // Begins a playing block of `numSamples` samples whose first sample lies at host position ppq.
    void synchroniseToHost (double ppq, int numSamples);

    // The next step that starts in the block, after the last one reported; `started` is false
    // once the block holds no further start.
    StepReport nextStepStart();

    int getChainSlotCount() const            { return chainSlotCount; }
    int getCurrentStep() const               { return currentStep; }
    double getTempo() const                  { return tempo; }
    double getSampleRate() const             { return sampleRate; }
    double getPhaseIncrement() const         { return phaseIncrement; }

private:
    void applyPendingDivision();
    void recomputeIncrements();

    double sampleRate = 44100.0;
    double tempo = 120.0;

    std::atomic<double> swing { 0.0 };
    std::atomic<int> division { 1 };
    std::atomic<int> stepsPerChainSlot { 16 };
    int appliedDivision = 1;

    double phaseIncrement = 0.0;
    double swingIncrement = 0.0;
    double beatsPerSample = 0.0;
    double cyclesPerBeat = 1.0;
    double lastPpq = 0.0;

    tzclock::BlockGrid grid;
    tzclock::SwingHold hold;
    int searchFrom = 0;
    StepFinder stepFinder = &tzclock::findNextStepStart;

    // The cycle count runs from the cycle in which it last restarted (a reset, a loop back, a new
    // division), so the step number is cycleCount * 16 + step.
    bool cycleCountRestarts = true;
    std::int64_t firstCycle = 0;

    int currentStep = -1;
    int chainSlotCount = 0;
    int chainStepCounter = -1;
};
