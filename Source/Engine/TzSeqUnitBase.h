#pragma once

#include "Engine/ActiveNoteList.h"
#include "Engine/TzNoteOutput.h"
#include "Model/TzRandomSource.h"
#include "Model/TzScaleQuantizer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

// What the engine hands a sequencer unit for one stretch of audio. A host block normally is one
// stretch; a block that holds several step starts is cut into stretches at those starts.
struct TzSeqBlock
{
    TzSeqBlock (TzNoteOutput& output, ActiveNoteList& soundingNotes, const TzScaleQuantizer& scaleQuantizer, int& step)
        : notes (output), activeNotes (soundingNotes), quantizer (scaleQuantizer), stepInOut (step)
    {
    }

    TzNoteOutput& notes;                        // where the stretch's notes go
    ActiveNoteList& activeNotes;
    const TzScaleQuantizer& quantizer;
    int& stepInOut;                             // in: the clock's step number; out: the shown position
    int stepSampleOffset = 0;                   // where the step falls, relative to the stretch
    bool stepTriggered = false;
    int chainPattern = -1;                      // pattern the chainer wants played, or -1
    int channel = 1;                            // MIDI channel 1 to 16
    bool playing = false;
    int numSamples = 0;                         // length of the stretch
    int writeOffset = 0;                        // where the stretch begins in the host block
};

// Common machinery of a sequencer unit: timing for gates, engine-level settings and the
// note-on/note-off bookkeeping shared with the engine's active-note list.
class TzSeqUnitBase
{
public:
    TzSeqUnitBase();
    virtual ~TzSeqUnitBase() = default;

    virtual void setSampleRate (double rate);
    virtual void setTempo (double bpm);
    virtual void generateBlock (TzSeqBlock&) {}
    // `parameterIndex` as in TzParamTable, `value` in the parameter's own units.
    virtual void onParameterChanged (int parameterIndex, float value) = 0;
    virtual void initParameters() {}
    virtual void updateTiming();
    virtual void sendNoteOn (TzNoteOutput& notes, int note, float velocity, int channel, int sampleOffset, ActiveNoteList& activeNotes);
    virtual void sendNoteOff (TzNoteOutput& notes, int note, int channel, int sampleOffset, ActiveNoteList& activeNotes);

    // Engine-level settings; written from whichever thread changed the parameter.
    std::atomic<bool> restartRequested { false };
    std::atomic<int> octaveOffset { 0 };
    std::atomic<int> transposition { 0 };
    std::atomic<int> selectedPattern { 0 };
    std::atomic<int> divisionIndex { 1 };

    TzRandomSource& getRandom()   { return random; }

protected:
    // Audio thread: picks up a division change made on another thread.
    void applyPendingTiming();

    double sampleRate = 44100.0;
    double inverseSampleRate = 1.0 / 44100.0;
    double tempo = 120.0;
    double gatePhaseIncrement = 0.0;
    TzRandomSource random;
    bool hasPlayed = false;

private:
    int appliedDivisionIndex = 1;
};

// Every note the unit plays passes through these two, so they are inline.
inline void TzSeqUnitBase::sendNoteOn (TzNoteOutput& notes, int note, float velocity, int channel, int sampleOffset, ActiveNoteList& activeNotes)
{
    // round (velocity * 127), as juce::MidiMessage::floatValueToMidiByte makes it.
    notes.noteOn (channel, note, (juce::uint8) juce::jlimit (0, 127, juce::roundToInt (velocity * 127.0f)), sampleOffset);
    activeNotes.append (channel, note);
}

inline void TzSeqUnitBase::sendNoteOff (TzNoteOutput& notes, int note, int channel, int sampleOffset, ActiveNoteList& activeNotes)
{
    notes.noteOff (channel, note, sampleOffset);
    activeNotes.remove (channel, note);
}
