#pragma once

#include "Engine/ActiveNoteList.h"
#include "Engine/TzNoteOutput.h"
#include "Engine/TzPatternChainer.h"
#include "Engine/TzPlayedNoteRecorder.h"
#include "Engine/TzStepClock.h"
#include "Engine/TzTransportFollower.h"
#include "Engine/TzOrvane_SeqUnit_Hexa.h"
#include "Model/TzScaleQuantizer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>

// The sequencer that runs inside the processor: once per block it reads the transport, advances
// the step clock, lets the hexa unit write notes, keeps the list of sounding notes so it can end
// them, and publishes the current position and chain slot for the editor.
//
// It is a plain object the processor owns: the host sees only the processor, and the engine reads
// the host's transport through the play head the processor hands it before every block.
class TzOrvane_MainEngine
{
public:
    TzOrvane_MainEngine();

    void prepareToPlay (double sampleRate);

    void initialiseProcessing();
    void processSequencer (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiOut, int numSamples);

    // A block while the host bypasses the plug-in: ends every sounding note and sends nothing
    // else, while the clock keeps following the host so that playing goes on at the next step.
    void processBypassed (juce::MidiBuffer& midiOut, int numSamples);
    // `parameterIndex` as in TzParamTable, `value` in the parameter's own units.
    void onParameterChanged (int parameterIndex, float value);
    void createResources();

    // The play head the transport is read from, refreshed by the processor before every block.
    void setHostPlayHead (juce::AudioPlayHead* newPlayHead)  { hostPlayHead = newPlayHead; }
    void setCarriesPositionForward (bool shouldCarry)         { transport.setCarriesPositionForward (shouldCarry); }
    void setNeedsBarForZeroPosition (bool shouldNeed)         { transport.setNeedsBarForZeroPosition (shouldNeed); }

    // What the host is sent is recorded there as it is written; set before playback.
    void setPlayedNoteRecorder (TzPlayedNoteRecorder* recorder) { playedNotes = recorder; }

    void setAlignStartToBeat (bool shouldAlign)               { alignStartToBeat.store (shouldAlign); }

    // Fixes the unit's random sequence (tests and tools); the plug-in never calls this.
    void useFixedRandomSeed (std::int64_t seed)               { unit.getRandom().useFixedSeed (seed); }

    // Message thread: copies what the audio thread published into the editor's values.
    void publishToMessageThread();
    juce::Value& getStepPositionValue()                       { return stepPositionValue; }
    juce::Value& getChainerSlotValue()                        { return chainerSlotValue; }

    int getPublishedStepPosition() const                      { return publishedStepPosition.load(); }
    bool isMidiMuted() const                                  { return midiMute.load(); }

    const TzStepClock& getClock() const                       { return clock; }
    TzPatternChainer& getChainer()                            { return chainer; }
    TzOrvane_SeqUnit_Hexa& getUnit()                          { return unit; }
    const TzScaleQuantizer& getScaleQuantizer() const         { return *scaleQuantizer; }

private:
    struct StepAt
    {
        bool triggered = false;
        int stepNumber = 0;
        int offset = 0;        // within the host block
        int chainSlots = 0;
    };

    TzTransportFollower::Transport readTransport (int numSamples);
    bool decideWhetherBlockPlays (const TzTransportFollower::Transport&, int numSamples);
    bool beatAlignedStartAllows (double ppq);
    void beginOutput (juce::MidiBuffer& midiOut, const TzTransportFollower::Transport&, int numSamples);
    void endOutput();
    void runStretch (TzNoteOutput& notes, int from, int to, const StepAt& step, bool playing);
    void flushActiveNotes (TzNoteOutput& notes, int samplePosition);

    double sampleRate = 44100.0;
    double hostTempo = 120.0;
    std::atomic<int> root { 0 }, scale { 0 };
    bool wasStopped = true;
    std::atomic<bool> alignStartToBeat { false };
    bool awaitingStart = false;
    bool startAligned = false;
    bool allNotesOffPending = false;
    int allNotesOffCountdown = 0;
    std::atomic<bool> midiMute { false };

    TzStepClock clock;
    TzPatternChainer chainer;
    std::unique_ptr<TzScaleQuantizer> scaleQuantizer;

    std::atomic<int> sequencerKind { 0 };
    std::atomic<bool> restartPending { false };
    TzOrvane_SeqUnit_Hexa unit;

    ActiveNoteList activeNotes;
    TzNoteOutput hostNotes;         // the host's buffer and the record of played notes
    TzNoteOutput mutedNotes;        // takes what the unit plays while muted, and drops it
    TzPlayedNoteRecorder* playedNotes = nullptr;

    juce::AudioPlayHead* hostPlayHead = nullptr;
    TzTransportFollower transport;

    // Written on the audio thread, turned into juce::Values on the message thread.
    std::atomic<int> publishedStepPosition { 0 };
    juce::Value stepPositionValue { juce::var (0) };
    juce::Value chainerSlotValue { juce::var (0) };
};
