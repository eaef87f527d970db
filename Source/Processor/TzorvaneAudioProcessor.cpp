#include "Processor/TzorvaneAudioProcessor.h"
#include "Processor/StateDocument.h"

namespace
{
// Room for the largest bursts the engine writes in one block (the 128-note sweep plus flushes),
// so the host's MIDI buffer grows at most once.
constexpr int midiCapacityBytes = 32768;

bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}
} // namespace

TzorvaneAudioProcessor::TzorvaneAudioProcessor (const juce::File& settingsFolderToUse)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      TzParamBase(),
      PluginSettingState (settingsFolderToUse)
{
    generatedMidi.ensureSize (midiCapacityBytes);

    engine = std::make_unique<TzOrvane_MainEngine>();

    // JUCE's LV2 wrapper reports a position only in blocks where the host sent one.
    engine->setCarriesPositionForward (wrapperType == wrapperType_LV2);

    midiKeyControl.emptyQueue();
    midiKeyControl.fillKeyMap();

    createParameters (*this);
    loadSettings();

    if (juce::PluginHostType().isCubase())
        engine->setAlignStartToBeat (true);

    stopTimer (undoGroupingTimer);
    startTimer (messageThreadTimer, messageThreadIntervalMs);
}

TzorvaneAudioProcessor::~TzorvaneAudioProcessor()
{
    stopTimer (undoGroupingTimer);
    stopTimer (messageThreadTimer);

    if (parameters != nullptr)
        for (const auto& id : paramIds)
            parameters->removeParameterListener (id, this);

    engine.reset();
}

bool TzorvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void TzorvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    generatedMidi.ensureSize (midiCapacityBytes);
    engine->prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
}

void TzorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();

    // The play head is handed over before every block: a wrapper may replace it between blocks.
    firstBlockSeen = true;
    engine->setHostPlayHead (getPlayHead());

    buffer.clear();

    if (! midi.isEmpty())
        midiKeyControl.collect (midi);

    generatedMidi.clear();
    if (n > 0)
        engine->processSequencer (buffer, generatedMidi, n);

    // Incoming MIDI is never passed through: the host receives only what the engine generated.
    midi.clear();
    midi.ensureSize (midiCapacityBytes);
    midi.addEvents (generatedMidi, 0, -1, 0);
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
    TzParamBase::useFixedRandomSeed (seed + 1);
}

void TzorvaneAudioProcessor::requestUndoGrouping()
{
    // Changes that follow one another within 50 ms form one undo step.
    if (isMessageThread())
        startTimer (undoGroupingTimer, undoGroupingMs);
    else
        undoGroupingRequested.store (true);
}

void TzorvaneAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (engine != nullptr)
        engine->onParameterChanged (parameterID, newValue);

    const bool onMessageThread = isMessageThread();

    if (parameterID == "global_root" || parameterID == "global_scale")
    {
        (parameterID == "global_root" ? displayRoot : displayScale).store ((int) newValue);

        if (onMessageThread)
        {
            displayQuantizer.root = displayRoot.load();
            displayQuantizer.scale = displayScale.load();
            displayQuantizer.recalculate();
            refreshScaleMapText();
        }
        else
        {
            scaleDisplayOutdated.store (true);
        }
    }
    else if (parameterID == "pattern_snapshot")
    {
        // Switching patterns rewrites 29 parameters through the value tree, which only the
        // message thread may touch; a switch automated by the host is carried out there.
        if (onMessageThread)
            selectPattern ((int) newValue);
        else
            pendingPatternSelection.store ((int) newValue);
    }
    else if (parameterID == "seqtype")
    {
        sequencerKind.store ((int) newValue);
    }
    else if (parameterID == "midiinput_input")
    {
        midiKeyControl.setEnabled (newValue > 0.0f);
    }

    requestUndoGrouping();
}

void TzorvaneAudioProcessor::timerCallback (int timerId)
{
    if (timerId == undoGroupingTimer)
    {
        undoManager.beginNewTransaction();
        stopTimer (undoGroupingTimer);
    }
    else if (timerId == messageThreadTimer)
    {
        runMessageThreadWork();
    }
}

void TzorvaneAudioProcessor::runMessageThreadWork()
{
    // The switch lands on the pattern the parameter names now, not the one that was requested:
    // the parameter may have moved again meanwhile (a restore, a key, the editor), and the
    // pattern shown must never part from it.
    if (pendingPatternSelection.exchange (-1) >= 0)
        selectPattern (juce::roundToInt (getParameterNormalised (TzParamTable::patternSnapshot) * rangeEnds[TzParamTable::patternSnapshot]));

    if (scaleDisplayOutdated.exchange (false))
    {
        displayQuantizer.root = displayRoot.load();
        displayQuantizer.scale = displayScale.load();
        displayQuantizer.recalculate();
        refreshScaleMapText();
    }

    midiKeyControl.drain ([this] (int parameterIndex, float normalised)
    {
        setParameterNormalised (parameterIndex, normalised);
    });

    if (undoGroupingRequested.exchange (false))
        startTimer (undoGroupingTimer, undoGroupingMs);

    if (engine != nullptr)
        engine->publishToMessageThread();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> TzorvaneAudioProcessor::createStateDocument()
{
    auto document = std::make_unique<juce::XmlElement> ("TZORVANEFREE");

    // The version text read as a number stops at the second point (1.1), narrowed to float.
    const float versionNumber = (float) juce::String (JucePlugin_VersionString).getDoubleValue();
    document->setAttribute ("pluginVersion", tzstate::formatNumber ((double) versionNumber));
    document->setAttribute ("presetName", getPresetName());
    document->setAttribute ("lastPresetFolder", lastPresetFolder);

    for (int i = 0; i < TzParamTable::numParameters; ++i)
        document->setAttribute (paramIds[i], tzstate::formatNumber ((double) getParameterNormalised (i)));

    if (auto store = createSnapshotXml())
    {
        // Pattern values are written with the same 20 significant digits as the parameters,
        // taken from the stored numbers themselves: re-reading JUCE's text of them can be off in
        // the last bit, and a state would then drift with every save.
        for (auto* snap : store->getChildIterator())
        {
            const auto stored = snapshots.getChildWithName (snap->getTagName());
            for (int a = 0; a < snap->getNumAttributes(); ++a)
            {
                const auto name = snap->getAttributeName (a);
                snap->setAttribute (name, tzstate::formatNumber ((double) stored.getProperty (name)));
            }
        }

        document->addChildElement (store.release());
    }

    return document;
}

void TzorvaneAudioProcessor::restoreFromDocument (const juce::XmlElement& document)
{
    isRestoringState = true;

    if (document.hasTagName ("TZORVANEFREE"))
    {
        setPresetName (document.getStringAttribute ("presetName"));
        lastPresetFolder = document.getStringAttribute ("lastPresetFolder");

        for (int i = 0; i < TzParamTable::numParameters; ++i)
            setParameterNormalised (i, (float) tzstate::readNormalised (document.getStringAttribute (paramIds[i])));

        restoreSnapshots (document);

        // The unit's records follow the pattern store as it now stands, so patterns the document
        // did not carry keep playing what this instance had.
        for (int p = 0; p < numPatterns; ++p)
        {
            const auto snap = snapshots.getChildWithName (snapType (p));
            for (int i = 1; i <= snapshotParamCount; ++i)
            {
                const auto normalised = (double) snap.getProperty (paramIds[i], 0.0);
                engine->storePatternValue (TzOrvane_MainEngine::hexaSequencerKind, p, paramIds[i],
                                           (float) (normalised * rangeEnds[(size_t) i]));
            }
        }
    }

    isRestoringState = false;

    // The live pattern is re-applied from the parameters, also when nothing else was restored.
    // The hexa unit is this edition's only sequencer and plays whatever "seqtype" says, so this
    // does not wait for kind 4: otherwise a document whose copy of the selected pattern differs
    // from its parameters (or lacks it) would play what the editor does not show.
    const int live = (int) (getParameterNormalised (TzParamTable::patternSnapshot) * 11.0f);
    for (int i = 1; i <= snapshotParamCount; ++i)
        engine->getUnit().setPatternParameter (live, paramIds[i], getParameterNormalised (i) * rangeEnds[(size_t) i]);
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
