#include "Engine/TzOrvane_MainEngine.h"
#include "Model/TzParamTable.h"

#include <cmath>

TzOrvane_MainEngine::TzOrvane_MainEngine()
{
    initialiseProcessing();
    createResources();
}

void TzOrvane_MainEngine::initialiseProcessing()
{
    activeNotes.clear();
}

void TzOrvane_MainEngine::createResources()
{
    scaleQuantizer = std::make_unique<TzScaleQuantizer>();

    clock.setSampleRate (sampleRate);
    unit.setSampleRate (sampleRate);
    publishedStepPosition.store (0);
    stepPositionValue = 0;
}

void TzOrvane_MainEngine::prepareToPlay (double newSampleRate)
{
    if (newSampleRate != sampleRate)
    {
        sampleRate = newSampleRate;
        clock.setSampleRate (newSampleRate > 0.0 ? newSampleRate : 44100.0);
        unit.setSampleRate (clock.getSampleRate());
    }
}

void TzOrvane_MainEngine::onParameterChanged (int parameterIndex, float value)
{
    if (! juce::isPositiveAndBelow (parameterIndex, TzParamTable::numParameters))
        return;

    const auto& row = TzParamTable::row (parameterIndex);
    const int asInt = (int) value;

    switch (row.drives)
    {
        case TzParamSetting::sequencerKind:
            if (sequencerKind.exchange (asInt) != asInt)
                restartPending.store (true);
            break;

        case TzParamSetting::pattern:       unit.selectedPattern.store (asInt); break;
        case TzParamSetting::octave:        unit.octaveOffset.store (asInt * 12 - 24); break;
        case TzParamSetting::transpose:     unit.transposition.store (asInt - 12); break;
        case TzParamSetting::swing:         clock.setSwingParameter (value); break;
        case TzParamSetting::root:          root.store (asInt); break;
        case TzParamSetting::scale:         scale.store (asInt); break;
        case TzParamSetting::chainerOnOff:  chainer.setEnabled (value > 0.0f); break;
        case TzParamSetting::chainerSize:   chainer.setSize (asInt + 1); break;
        case TzParamSetting::chainerSpeed:  clock.setChainSpeed (asInt); break;
        case TzParamSetting::chainerSlot:   chainer.setSlot (row.element, asInt); break;
        case TzParamSetting::midiMute:      midiMute.store (value > 0.0f); break;

        case TzParamSetting::division:
            // The clock and the unit pick the new division up on the audio thread at the next block.
            clock.setDivision (asInt);
            unit.divisionIndex.store (asInt);
            break;

        case TzParamSetting::pitch: case TzParamSetting::moveWeight: case TzParamSetting::centreWeight:
        case TzParamSetting::octaveWeight: case TzParamSetting::velocityBound: case TzParamSetting::gateBound:
        case TzParamSetting::probability:
            unit.onParameterChanged (parameterIndex, value);
            break;

        case TzParamSetting::midiKeyControl:   // the processor's
            break;
    }
}

void TzOrvane_MainEngine::flushActiveNotes (TzNoteOutput& notes, int samplePosition)
{
    while (! activeNotes.isEmpty())
    {
        const auto n = activeNotes.oldest();
        notes.noteOff (n.channel, n.note, samplePosition);
        activeNotes.removeOldest();
    }

    // Each of those notes has had its one note-off.
    unit.forgetSoundingNotes();
}

bool TzOrvane_MainEngine::beatAlignedStartAllows (double ppq)
{
    // A start in the first 0.3 beat plays at once; any other start waits for the first block
    // that begins within 0.1 beat after a beat.
    if (awaitingStart)
    {
        awaitingStart = false;
        startAligned = false;
        const float fraction = (float) (ppq - std::floor (ppq));
        if ((double) fraction < 0.3)
            startAligned = true;
        return startAligned;
    }

    if (! startAligned)
    {
        const float fraction = (float) (ppq - std::floor (ppq));
        if (fraction < 0.1f)
            startAligned = true;
        return startAligned;
    }

    return true;
}

TzTransportFollower::Transport TzOrvane_MainEngine::readTransport (int n)
{
    const auto t = transport.read (hostPlayHead, n, clock.getSampleRate());
    if (t.valid && t.tempo > 0.0 && t.tempo != hostTempo)
    {
        hostTempo = t.tempo;
        clock.setTempo (t.tempo);
        unit.setTempo (t.tempo);
    }
    return t;
}

bool TzOrvane_MainEngine::decideWhetherBlockPlays (const TzTransportFollower::Transport& t, int numSamples)
{
    if (! t.valid || ! t.playing)
    {
        wasStopped = true;
        awaitingStart = true;
        restartPending.store (true);
        return false;
    }

    // Pre-roll: nothing plays before position 0, and the start waits until it is reached.
    if (t.ppq < 0.0)
        return false;

    if (wasStopped)
    {
        wasStopped = false;
        clock.resetPosition();
    }

    if (alignStartToBeat.load (std::memory_order_relaxed) && ! beatAlignedStartAllows (t.ppq))
        return false;

    clock.synchroniseToHost (t.ppq, numSamples);
    allNotesOffPending = true;
    allNotesOffCountdown = 2;
    return true;
}

void TzOrvane_MainEngine::beginOutput (juce::MidiBuffer& midiOut, const TzTransportFollower::Transport& t, int n)
{
    if (playedNotes != nullptr)
        playedNotes->beginBlock (t, n, clock.getSampleRate());
    hostNotes.beginBlock (&midiOut, playedNotes);
}

void TzOrvane_MainEngine::endOutput()
{
    if (playedNotes != nullptr)
        playedNotes->endBlock();
}

void TzOrvane_MainEngine::runStretch (TzNoteOutput& notes, int from, int to, const StepAt& step, bool playing)
{
    const int chainPattern = chainer.patternFor (playing ? step.chainSlots : 0);

    if (step.triggered && restartPending.load (std::memory_order_relaxed) && restartPending.exchange (false))
    {
        unit.restartRequested.store (true);
        flushActiveNotes (notes, from);
    }

    int stepInOut = step.triggered ? step.stepNumber : 0;
    TzSeqBlock block (notes, activeNotes, *scaleQuantizer, stepInOut);
    block.stepTriggered = step.triggered;
    block.stepSampleOffset = step.triggered ? step.offset - from : 0;
    block.chainPattern = chainPattern;
    block.channel = 1;
    block.playing = playing;
    block.numSamples = to - from;
    block.writeOffset = from;
    unit.generateBlock (block);

    if (step.triggered || ! playing)
        publishedStepPosition.store (stepInOut, std::memory_order_relaxed);
}

void TzOrvane_MainEngine::processSequencer (juce::AudioBuffer<float>&, juce::MidiBuffer& midiOut, int n)
{
    midiOut.clear();

    // The clock places the block first: whether a step starts in it takes a while to settle, and
    // the output's set-up does not wait for it.
    const auto t = readTransport (n);
    const bool playing = decideWhetherBlockPlays (t, n);
    beginOutput (midiOut, t, n);

    if (scaleQuantizer->root != root.load (std::memory_order_relaxed))
    {
        scaleQuantizer->root = root.load (std::memory_order_relaxed);
        scaleQuantizer->recalculate();
    }
    if (scaleQuantizer->scale != scale.load (std::memory_order_relaxed))
    {
        scaleQuantizer->scale = scale.load (std::memory_order_relaxed);
        scaleQuantizer->recalculate();
    }

    // Under mute the host hears only the end of what was sounding; the unit still plays (its
    // cursor moves and the editor follows), into an output that drops its notes.
    const bool muted = midiMute.load (std::memory_order_relaxed);
    if (muted)
        flushActiveNotes (hostNotes, 0);
    auto& out = muted ? mutedNotes : hostNotes;

    if (! playing)
    {
        runStretch (out, 0, n, {}, false);
        flushActiveNotes (out, 0);

        if (allNotesOffPending && --allNotesOffCountdown <= 0)
        {
            allNotesOffPending = false;
            // The sweep is note-offs only, so mute lets it through like every other note-off.
            for (int note = 0; note < 128; ++note)
                hostNotes.noteOff (1, note, 0);
        }
    }
    else
    {
        // A block that holds several step starts plays as if the host had cut it at the second
        // and every later start: each stretch then holds exactly one step.
        StepAt pending;
        int stretchStart = 0;

        for (;;)
        {
            const auto report = clock.nextStepStart();

            if (! report.started)
            {
                if (! pending.triggered)
                    pending.chainSlots = clock.getChainSlotCount();
                runStretch (out, stretchStart, n, pending, true);
                break;
            }

            const StepAt found { true, report.stepNumber, report.offset, report.chainSlots };

            if (pending.triggered)
            {
                runStretch (out, stretchStart, found.offset, pending, true);
                stretchStart = found.offset;
            }

            pending = found;
        }
    }

    if (muted)
    {
        activeNotes.clear();
        unit.forgetSoundingNotes();
    }

    endOutput();
}

void TzOrvane_MainEngine::processBypassed (juce::MidiBuffer& midiOut, int n)
{
    midiOut.clear();

    const auto t = readTransport (n);
    beginOutput (midiOut, t, n);

    unit.forgetSoundingNotes();
    flushActiveNotes (hostNotes, 0);

    // The clock walks on without the unit: its current step stays the host's, so leaving bypass
    // neither replays the step under the play head nor skips the next one.
    if (decideWhetherBlockPlays (t, n))
        while (clock.nextStepStart().started)
        {
        }

    endOutput();
}

void TzOrvane_MainEngine::publishToMessageThread()
{
    stepPositionValue = publishedStepPosition.load();
    chainerSlotValue = chainer.getPublishedSlot();
}
