#include "Processor/TzorvaneAudioProcessor.h"
#include "State/StateDocument.h"
#include "Engine/TzTakeCapture.h"

#include <type_traits>

namespace
{
static_assert (TzParamTable::numParameters <= 64, "one bit per parameter in parametersSetOnAudioThread");
} // namespace

// Threads, in one place. Hosts call every entry point from any thread; what each may do:
// - the audio thread (processBlock, and host automation delivered there) never locks and never
//   allocates: a parameter it sets only sets its bit in parametersSetOnAudioThread, and incoming
//   MIDI key notes go into a lock-free queue; it raises a flag (tzthreads::MessageThreadWork),
//   and the message thread carries both out within a few milliseconds (carryOutDeferredWork);
// - every other thread (the message thread, a host's UI or worker thread restoring state or
//   automating, the thread that builds or deletes the processor) takes the model lock and does
//   the work at once and in full: a pattern switch, a restore, a save;
// - the deferred work itself runs under the same lock, from a message-thread worker that cannot
//   outlive the processor, so it never meets a half-restored or a destroyed one. Nothing runs
//   periodically for an instance with nothing to do.
TzorvaneAudioProcessor::TzorvaneAudioProcessor (const juce::File& settingsFolderToUse)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      settings (settingsFolderToUse)
{
    engine = std::make_unique<TzOrvane_MainEngine>();
    engine->setPlayedNoteRecorder (&playedNotes);

    // How the host's transport reaches the engine differs by format (see TzPluginFormat.h).
    const auto format = getPluginFormat();
    engine->setCarriesPositionForward (carriesPositionForward (format));
    engine->setNeedsBarForZeroPosition (needsBarForZeroPosition (format));
    if (needsOwnTransport (format))
        standaloneTransport = std::make_unique<TzStandaloneTransport>();

    midiKeyControl.emptyQueue();
    midiKeyControl.fillKeyMap();

    {
        // The parameter tree starts a timer of its own on the message thread as it is built.
        const tzthreads::MessageThreadPause pause;
        model.createParameters (*this);
    }

    // The unit plays the patterns as the store holds them.
    model.setPatternPublisher ([this] (int pattern, int parameterIndex, double normalised)
    {
        engine->getUnit().setPatternParameter (pattern, parameterIndex, (float) (normalised * TzParamTable::getRangeEnd (parameterIndex)));
    });

    settings.loadSettings();

    if (juce::PluginHostType().isCubase())
        engine->setAlignStartToBeat (true);

    // Until the deferred work first runs, the message thread is known only if it built the processor.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadSeen.store (juce::Thread::getCurrentThreadId());

    deferredWork = std::make_unique<tzthreads::MessageThreadWork> ([this] { return carryOutDeferredWork(); });
}

TzorvaneAudioProcessor::~TzorvaneAudioProcessor()
{
    // First: after this nothing deferred runs, and nothing is running.
    deferredWork.reset();

    {
        // The parameter tree goes while its timer cannot run (the host may delete on any thread).
        const tzthreads::MessageThreadPause pause;
        model.releaseParameters();
    }

    engine.reset();
}

bool TzorvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void TzorvaneAudioProcessor::prepareToPlay (double sampleRate, int)
{
    engine->prepareToPlay (sampleRate);
    playedNotes.prepare();
    if (standaloneTransport != nullptr)
        standaloneTransport->prepare (sampleRate);
}

void TzorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, false);
}

void TzorvaneAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, false);
}

void TzorvaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, true);
}

void TzorvaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, true);
}

template <typename Sample>
void TzorvaneAudioProcessor::renderBlock (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    const int n = buffer.getNumSamples();

    audioThreads.noteCurrentThread();

    // The play head is handed over before every block: a wrapper may replace it between blocks.
    if (standaloneTransport != nullptr)
    {
        standaloneTransport->beginBlock (n);
        engine->setHostPlayHead (standaloneTransport.get());
    }
    else
    {
        engine->setHostPlayHead (getPlayHead());
    }

    buffer.clear();

    // A bypassed plug-in does not listen either: no key control from notes sent meanwhile.
    if (! bypassed && ! midi.isEmpty())
        midiKeyControl.collect (midi);

    // Incoming MIDI is never passed through: once key control has read it, the host's buffer
    // takes only what the engine writes. That buffer keeps its own storage (every wrapper
    // reserves far more than a block of this plug-in's output needs), so nothing is reallocated,
    // and writing there directly spares every event a second insertion. The engine records what
    // it writes there as played notes.
    midi.clear();
    if (n > 0)
    {
        if (bypassed)
            engine->processBypassed (midi, n);
        else if constexpr (std::is_same_v<Sample, float>)
            engine->processSequencer (buffer, midi, n);
        else
            engine->processSequencer (noAudio, midi, n);
    }

    // The message thread looks only when told: at notes for the key control, and at a position
    // or chain slot the editor has not been shown yet.
    const int position = engine->getPublishedStepPosition();
    const int slot = engine->getChainer().getPublishedSlot();
    if (midiKeyControl.hasQueuedNotes() || position != lastFlaggedPosition || slot != lastFlaggedSlot)
    {
        lastFlaggedPosition = position;
        lastFlaggedSlot = slot;
        handWorkToMessageThread();
    }
}

void TzorvaneAudioProcessor::handWorkToMessageThread()
{
    if (deferredWork == nullptr)
        return;

    // The audio thread may only raise a flag; any other thread (a host that plays on its message
    // thread for an offline render, a test) posts.
    if (isOnAudioThread())
        deferredWork->flag();
    else
        deferredWork->post();
}

void TzorvaneAudioProcessor::undoTransactionOpened()
{
    // The transaction is closed once no change came for the grouping time.
    handWorkToMessageThread();
}

TzMidiClip TzorvaneAudioProcessor::captureLastBars (int bars) const
{
    const auto recent = playedNotes.readRecentTakes();
    if (recent.empty())
        return {};

    return tzcapture::lastBars (tzcapture::takeToCapture (recent), bars);
}

juce::Value TzorvaneAudioProcessor::getStepPositionValue()
{
    if (engine == nullptr)
        return {};

    return juce::Value (&engine->getStepPositionValue().getValueSource());
}

juce::Value TzorvaneAudioProcessor::getChainerSlotValue()
{
    if (engine == nullptr)
        return {};

    return juce::Value (&engine->getChainerSlotValue().getValueSource());
}

void TzorvaneAudioProcessor::useFixedRandomSeed (std::int64_t seed)
{
    engine->useFixedRandomSeed (seed);
    model.useFixedRandomSeed (seed + 1);
}

//==============================================================================
bool TzorvaneAudioProcessor::isOnAudioThread() const noexcept
{
    // A host that plays on its message thread (an offline render, a test) is not kept waiting:
    // the thread the deferred work last ran on is the message thread, whatever else it does.
    return audioThreads.isCurrentThread()
        && juce::Thread::getCurrentThreadId() != messageThreadSeen.load (std::memory_order_relaxed);
}

void TzorvaneAudioProcessor::parameterValueSet (int parameterIndex)
{
    if (isOnAudioThread())
    {
        parametersSetOnAudioThread.fetch_or (std::uint64_t { 1 } << parameterIndex, std::memory_order_acq_rel);
        handWorkToMessageThread();
        return;
    }

    const auto lock = model.lock();

    // The engine learns of a new pattern before the switch loads its values, so they land in
    // the new pattern's record of the unit (JUCE tells the listeners only after this returns).
    if (parameterIndex == TzParamTable::patternSnapshot && engine != nullptr)
        engine->onParameterChanged (parameterIndex, model.getParameterNormalised (parameterIndex) * TzParamTable::getRangeEnd (parameterIndex));

    model.afterParameterSet (parameterIndex);
}

void TzorvaneAudioProcessor::parameterChanged (int parameterIndex, float newValue)
{
    // Called by JUCE with its listener locks held, on the thread that set the value: only
    // atomic stores here. The model reacts in parameterValueSet.
    if (engine != nullptr)
        engine->onParameterChanged (parameterIndex, newValue);

    const auto drives = TzParamTable::row (parameterIndex).drives;
    if (drives == TzParamSetting::root || drives == TzParamSetting::scale)
    {
        (drives == TzParamSetting::root ? displayRoot : displayScale).store ((int) newValue);

        // The display text is a juce::Value the editor reads: the message thread writes it.
        if (! isOnAudioThread() && juce::MessageManager::existsAndIsCurrentThread())
        {
            refreshScaleDisplay();
        }
        else
        {
            scaleDisplayOutdated.store (true);
            handWorkToMessageThread();
        }
    }
    else if (drives == TzParamSetting::midiKeyControl)
    {
        midiKeyControl.setEnabled (newValue > 0.0f);
    }
}

void TzorvaneAudioProcessor::refreshScaleDisplay()
{
    settings.showScale (displayRoot.load(), displayScale.load());
}

int TzorvaneAudioProcessor::carryOutDeferredWork()
{
    messageThreadSeen.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    int next = tzthreads::MessageThreadWork::noDeadline;

    {
        // A host thread in the middle of a restore holds the lock: the work tries again shortly
        // rather than keep the editor waiting for the restore.
        const auto lock = model.tryLock();
        if (lock.owns_lock())
        {
            // Values first, in the pattern they were set in; then a switch lands on the pattern
            // the parameter names now (it may have moved again since the audio thread set it).
            const auto setOnAudioThread = parametersSetOnAudioThread.exchange (0, std::memory_order_acq_rel);
            for (int i = 0; i < TzParamTable::numParameters; ++i)
                if (i != TzParamTable::patternSnapshot && (setOnAudioThread & (std::uint64_t { 1 } << i)) != 0)
                    model.recordParameterChange (i);

            if ((setOnAudioThread & (std::uint64_t { 1 } << TzParamTable::patternSnapshot)) != 0)
                model.selectPattern (model.patternOf (model.getParameterNormalised (TzParamTable::patternSnapshot)));

            midiKeyControl.drain ([this] (int parameterIndex, float normalised)
            {
                model.setParameterNormalised (parameterIndex, normalised);
            });

            // Read after the changes above were recorded: they may have opened the transaction.
            const auto afterRecording = juce::Time::getMillisecondCounter();
            model.closeUndoTransactionIfQuiet (afterRecording);
            next = model.undoGroupingMsLeft (afterRecording);
        }
        else
        {
            next = lockBusyRetryMs;
        }
    }

    if (scaleDisplayOutdated.exchange (false))
        refreshScaleDisplay();

    if (engine != nullptr)
        engine->publishToMessageThread();

    return next;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> TzorvaneAudioProcessor::createStateDocument()
{
    const auto lock = model.lock();
    auto document = std::make_unique<juce::XmlElement> ("TZORVANEFREE");

    // The version text read as a number stops at the second point (1.1), narrowed to float.
    const float versionNumber = (float) juce::String (JucePlugin_VersionString).getDoubleValue();
    document->setAttribute ("pluginVersion", tzstate::formatNumber ((double) versionNumber));
    document->setAttribute ("presetName", settings.getPresetName());
    document->setAttribute ("lastPresetFolder", settings.lastPresetFolder);

    model.writeToDocument (*document);

    return document;
}

TzPresetTarget TzorvaneAudioProcessor::presetTarget()
{
    return { settings,
             [this] { return createStateDocument(); },
             [this] (const juce::XmlElement& document) { restoreFromDocument (document); },
             [this] { model.initializeAllParameters(); } };
}

void TzorvaneAudioProcessor::restoreFromDocument (const juce::XmlElement& document)
{
    model.restoreFromDocument (document.hasTagName ("TZORVANEFREE") ? &document : nullptr, [this, &document]
    {
        settings.setPresetName (document.getStringAttribute ("presetName"));
        settings.lastPresetFolder = document.getStringAttribute ("lastPresetFolder");
    });
}

void TzorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto document = createStateDocument())
        tzstate::writeChunk (*document, destData);
}

void TzorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto document = tzstate::readChunk (data, sizeInBytes))
        restoreFromDocument (*document);
}
