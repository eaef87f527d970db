#pragma once

#include <atomic>

// Turns the host's tempo and position into sequencer steps: a cycle of 16 steps over the length
// of the chosen division, locked to the host position at every block start, walked sample by
// sample, with every odd step held back by the swing. It also counts steps into chain slots.
//
// The phase and increments are doubles: single-precision accumulation drifts by several samples
// within a large block, and steps must land on the host grid to the sample.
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

    // Audio thread.
    void resetPosition();
    void synchroniseToHost (double ppq);

    // Walks samples [fromSample, toSample) and stops right after the first step that starts.
    // `resumeAt` receives the sample at which walking should continue.
    StepReport walkToNextStep (int fromSample, int toSample, int& resumeAt);

    int getChainSlotCount() const            { return chainSlotCount; }
    int getCurrentStep() const               { return currentStep; }
    int getCycleCount() const                { return cycleCount; }
    double getPhase() const                  { return phase; }
    double getTempo() const                  { return tempo; }
    double getSampleRate() const             { return sampleRate; }
    double getSamplesPerBeat() const         { return samplesPerBeat; }
    double getPhaseIncrement() const         { return phaseIncrement; }

private:
    void applyPendingDivision();
    void recomputeIncrements();

    double sampleRate = 44100.0;
    double tempo = 120.0;
    double samplesPerBeat = 44100.0 * 60.0 / 120.0;

    std::atomic<double> swing { 0.0 };
    std::atomic<int> division { 1 };
    std::atomic<int> stepsPerChainSlot { 16 };
    int appliedDivision = 1;

    double phase = 0.0;
    double phaseIncrement = 0.0;
    const double wrapLimit = 1.0;
    double swingAccumulator = 0.0;
    double swingIncrement = 0.0;
    int heldStep = -1;          // the odd step whose swing hold is under way, or -1
    double lastPpq = 0.0;

    int currentStep = -1;
    int cycleCount = 0;
    int chainSlotCount = 0;
    int chainStepCounter = -1;
};
