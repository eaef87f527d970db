#include "Model/TzParamBase.h"
#include "Model/TzParamText.h"
#include "State/StateDocument.h"

namespace
{
// JUCE's parameter tree copies parameter values into its ValueTree on a timer of its own, which
// it keeps running at 2 Hz or faster for its whole life: one wake-up of the message thread after
// another per instance, with nothing to do. Nothing here reads that ValueTree (the model keeps
// its own state, and the tree's attachments and listeners hear of changes directly), so the timer
// is stopped. Timer is a private base of the tree; the C-style cast is the one conversion that
// may name it.
void stopParameterTreeTimer (juce::AudioProcessorValueTreeState& tree)
{
    ((juce::Timer&) tree).stopTimer();
}
} // namespace

//==============================================================================================
// One parameter moved from one value to another. Successive moves of the same parameter within
// a transaction (a knob being dragged) merge into one.
class TzParamBase::ParameterStep : public juce::UndoableAction
{
public:
    ParameterStep (TzParamBase& modelToChange, int parameterIndex, float fromValue, float toValue, bool alreadyDone)
        : model (modelToChange), index (parameterIndex), from (fromValue), to (toValue), done (alreadyDone)
    {
    }

    bool perform() override
    {
        // The first perform is the recording of a change that has already happened.
        if (! std::exchange (done, false))
            model.setParameterNormalised (index, to);
        return true;
    }

    bool undo() override
    {
        model.setParameterNormalised (index, from);
        return true;
    }

    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        if (auto* step = dynamic_cast<ParameterStep*> (next); step != nullptr && step->index == index)
            return new ParameterStep (model, index, from, step->to, false);
        return nullptr;
    }

    int getSizeInUnits() override   { return (int) sizeof (*this) + undoActionOverheadBytes; }

private:
    TzParamBase& model;
    const int index;
    const float from, to;
    bool done;
};

// A step that changes which pattern is shown or replaces patterns as a whole (a switch, a
// restore, a preset): every parameter before and after, and the stored patterns it changed.
class TzParamBase::ModelStep : public juce::UndoableAction
{
public:
    ModelStep (TzParamBase& modelToChange, const ModelState& before, const ModelState& after)
        : model (modelToChange), valuesBefore (before.values), valuesAfter (after.values),
          store (before.patterns, after.patterns)
    {
    }

    bool perform() override
    {
        if (! std::exchange (done, false))
            model.applyStep (valuesAfter, [this] (TzPatternStore& s) { store.applyForward (s); });
        return true;
    }

    bool undo() override
    {
        model.applyStep (valuesBefore, [this] (TzPatternStore& s) { store.applyBackward (s); });
        return true;
    }

    int getSizeInUnits() override
    {
        return (int) (sizeof (*this) + store.approximateBytes());
    }

private:
    TzParamBase& model;
    const std::array<float, TzParamTable::numParameters> valuesBefore, valuesAfter;
    const TzPatternStoreChange store;
    bool done = true;
};

//==============================================================================================
TzParamBase::TzParamBase (Listener& listenerToTell)
    : listener (listenerToTell), undoManager (undoHistoryBudgetBytes, 1)
{
}

TzParamBase::~TzParamBase() = default;

void TzParamBase::createParameters (juce::AudioProcessor& processor)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        const auto defaultValue = TzParamTable::getDefault (i);

        // Hosts show and read back the texts the editor uses (division and scale names, signed
        // semitones, numbers from 1) instead of the bare stored numbers.
        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withLabel (tzparamtext::unitFor (i))
                                    .withStringFromValueFunction ([i] (float value, int) { return tzparamtext::textForValue (i, value); })
                                    .withValueFromStringFunction ([i, defaultValue] (const juce::String& text)
                                                                  { return tzparamtext::valueForText (i, text, defaultValue); });

        auto parameter = std::make_unique<TzParameter> (i, TzParamTable::getId (i), TzParamTable::getName (i),
                                                        TzParamTable::getRange (i), defaultValue, attributes);
        parameterObjects[(size_t) i] = parameter.get();
        layout.add (std::move (parameter));
    }

    // No undo manager for the tree: the model records its own history (see the class comment).
    parameters = std::make_unique<juce::AudioProcessorValueTreeState> (processor, nullptr,
                                                                       juce::Identifier ("TZORVANEFREE"),
                                                                       std::move (layout));
    stopParameterTreeTimer (*parameters);

    paramIds.clear();
    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        const auto& id = TzParamTable::getId (i);
        paramIds.add (id);
        parameterRoutes.push_back (std::make_unique<ParameterRoute> (listener, i));
        parameters->addParameterListener (id, parameterRoutes.back().get());
        listener.parameterChanged (i, TzParamTable::getDefault (i));
        recordedValues[(size_t) i] = getParameterNormalised (i);
    }

    patternStore = {};
    publishStore();

    for (auto* parameter : parameterObjects)
        parameter->setObserver (this);
}

void TzParamBase::releaseParameters()
{
    for (auto* parameter : parameterObjects)
        if (parameter != nullptr)
            parameter->setObserver (nullptr);

    if (parameters != nullptr)
        for (const auto& route : parameterRoutes)
            parameters->removeParameterListener (paramIds[route->index], route.get());

    parameters.reset();
    parameterObjects.fill (nullptr);
}

juce::RangedAudioParameter* TzParamBase::parameterAt (int index) const
{
    return juce::isPositiveAndBelow (index, TzParamTable::numParameters) ? parameterObjects[(size_t) index] : nullptr;
}

void TzParamBase::setParameterNormalised (int index, float normalised)
{
    // Written through the parameter, as the host and the editor's controls write: the parameter
    // snaps the value, and its listeners and the model hear of it at once, on this thread.
    if (auto* parameter = parameterAt (index))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (normalised * TzParamTable::getRangeEnd (index)));
}

float TzParamBase::getParameterNormalised (int index) const
{
    if (auto* p = parameterAt (index))
        return p->getValue();

    return 0.0f;
}

int TzParamBase::patternOf (float normalised) const
{
    return juce::jlimit (0, numPatterns - 1, juce::roundToInt (normalised * TzParamTable::getRangeEnd (TzParamTable::patternSnapshot)));
}

//==============================================================================================
void TzParamBase::afterParameterSet (int index)
{
    const ModelLock lock (modelLock);
    const float value = getParameterNormalised (index);

    if (quietWrites > 0 || isRestoringState || undoManager.isPerformingUndoRedo())
    {
        // A restore sets the shown pattern's values before it replaces the store: the store takes
        // them once the restore has put its patterns in place (restoreFromDocument).
        if (! isRestoringState)
            storeShownValue (index, value);

        // The writer records the whole step itself; a restore only follows the pattern number.
        recordedValues[(size_t) index] = value;
        if (index == TzParamTable::patternSnapshot)
            currentPattern = patternOf (value);
        return;
    }

    if (index == TzParamTable::patternSnapshot)
        selectPattern (patternOf (value));
    else
        recordParameterChange (index);
}

void TzParamBase::recordParameterChange (int index)
{
    const ModelLock lock (modelLock);
    const float value = getParameterNormalised (index);
    storeShownValue (index, value);

    const float recorded = std::exchange (recordedValues[(size_t) index], value);
    if (value == recorded)
        return;

    performStep (std::make_unique<ParameterStep> (*this, index, recorded, value, true));
}

void TzParamBase::performStep (std::unique_ptr<juce::UndoableAction> step)
{
    const auto units = step->getSizeInUnits();
    undoManager.perform (step.release());

    // A host that never pauses for the grouping time would otherwise keep one transaction open,
    // and a transaction is never dropped from the history while it grows.
    const bool opened = ! transactionOpen;
    transactionBytes = opened ? units : transactionBytes + units;
    transactionOpen = true;
    lastChangeMs = juce::Time::getMillisecondCounter();
    if (transactionBytes >= undoTransactionBudgetBytes)
        closeUndoTransaction();
    else if (opened)
        listener.undoTransactionOpened();
}

void TzParamBase::closeUndoTransaction()
{
    undoManager.beginNewTransaction();
    transactionOpen = false;
    transactionBytes = 0;
}

int TzParamBase::undoGroupingMsLeft (juce::uint32 nowMs)
{
    const ModelLock lock (modelLock);
    if (! transactionOpen)
        return -1;

    return juce::jmax (0, undoGroupingMs - (int) (nowMs - lastChangeMs));
}

void TzParamBase::closeUndoTransactionIfQuiet (juce::uint32 nowMs)
{
    const ModelLock lock (modelLock);
    if (transactionOpen && nowMs - lastChangeMs >= (juce::uint32) undoGroupingMs)
        closeUndoTransaction();
}

TzParamBase::ModelState TzParamBase::captureState() const
{
    ModelState state;
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        state.values[(size_t) i] = getParameterNormalised (i);
    state.patterns = patternStore;
    return state;
}

void TzParamBase::recordStep (ModelState before)
{
    const ModelLock lock (modelLock);
    auto after = captureState();
    recordedValues = after.values;

    if (before.values == after.values && before.patterns == after.patterns)
        return;

    performStep (std::make_unique<ModelStep> (*this, before, after));
}

void TzParamBase::applyStep (const std::array<float, TzParamTable::numParameters>& values,
                             const std::function<void (TzPatternStore&)>& changeStore)
{
    const ModelLock lock (modelLock);
    ++quietWrites;

    changeStore (patternStore);

    // The pattern first: the values that follow belong to it.
    setParameterNormalised (TzParamTable::patternSnapshot, values[TzParamTable::patternSnapshot]);
    currentPattern = patternOf (values[TzParamTable::patternSnapshot]);
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        if (i != TzParamTable::patternSnapshot)
            setParameterNormalised (i, values[(size_t) i]);

    --quietWrites;

    // The shown pattern plays what the parameters now say (the audio thread may be moving them);
    // every other pattern plays what the store now holds.
    publishStore (currentPattern);
}

//==============================================================================================
void TzParamBase::selectPattern (int newPattern)
{
    const ModelLock lock (modelLock);
    const int old = currentPattern;
    const int target = juce::jlimit (0, numPatterns - 1, newPattern);
    recordedValues[TzParamTable::patternSnapshot] = getParameterNormalised (TzParamTable::patternSnapshot);

    if (parameters == nullptr || isRestoringState || quietWrites > 0 || undoManager.isPerformingUndoRedo())
    {
        currentPattern = target;
        return;
    }

    if (target == old)
        return;

    auto before = captureState();
    before.values[TzParamTable::patternSnapshot] = (float) old / TzParamTable::getRangeEnd (TzParamTable::patternSnapshot);

    // The pattern being left takes what it shows, also values the audio thread set that the
    // message thread has not recorded yet.
    storeShownPattern();
    currentPattern = target;
    ++quietWrites;

    const auto entering = patternStore.getPattern (target);
    for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
        setParameterNormalised (TzParamTable::patternParameters[(size_t) slot], (float) entering[(size_t) slot]);

    --quietWrites;
    recordStep (std::move (before));
}

void TzParamBase::copyOrPastePattern (int action)
{
    const ModelLock lock (modelLock);
    const int pattern = patternOf (getParameterNormalised (TzParamTable::patternSnapshot));

    if (action == 0)
    {
        copySourcePattern = pattern;
        return;
    }

    pasteTargetPattern = pattern;
    if (juce::isPositiveAndBelow (copySourcePattern, numPatterns)
        && juce::isPositiveAndBelow (pasteTargetPattern, numPatterns)
        && copySourcePattern != pasteTargetPattern)
        pastePattern();
}

void TzParamBase::pastePattern()
{
    const ModelLock lock (modelLock);
    if (parameters == nullptr || copySourcePattern < 0 || pasteTargetPattern < 0)
        return;

    const auto source = patternStore.getPattern (copySourcePattern);
    for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
        storeValue (pasteTargetPattern, TzParamTable::patternParameters[(size_t) slot], source[(size_t) slot]);

    const auto current = patternStore.getPattern (currentPattern);
    for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
        setParameterNormalised (TzParamTable::patternParameters[(size_t) slot], (float) current[(size_t) slot]);

    pasteTargetPattern = -1;
}

//==============================================================================================
void TzParamBase::writeToDocument (juce::XmlElement& document)
{
    const ModelLock lock (modelLock);
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        document.setAttribute (paramIds[i], tzstate::formatNumber ((double) getParameterNormalised (i)));

    // The shown pattern is stored first, so the document always holds the current edits.
    storeShownPattern();
    document.addChildElement (patternStore.toXml().release());
}

void TzParamBase::restoreFromDocument (const juce::XmlElement* document, const std::function<void()>& restoreOthers)
{
    const ModelLock lock (modelLock);
    auto before = captureState();
    before.values[TzParamTable::patternSnapshot] = (float) currentPattern / TzParamTable::getRangeEnd (TzParamTable::patternSnapshot);

    isRestoringState = true;

    if (document != nullptr)
    {
        restoreOthers();

        for (int i = 0; i < TzParamTable::numParameters; ++i)
            setParameterNormalised (i, (float) tzstate::readNormalised (document->getStringAttribute (paramIds[i])));

        // Patterns the document does not carry keep what this instance held, in the store and in
        // play.
        if (patternStore.readFrom (*document))
            publishStore();
    }

    isRestoringState = false;

    // The shown pattern is what the parameters say, also when nothing else was restored. The hexa
    // unit is this edition's only sequencer and plays whatever the sequencer kind says, so this
    // does not wait for kind 4: otherwise a document whose copy of the selected pattern differs
    // from its parameters (or lacks it) would play what the editor does not show.
    currentPattern = patternOf (getParameterNormalised (TzParamTable::patternSnapshot));
    storeShownPattern();
    recordStep (std::move (before));
}

void TzParamBase::setPatternPublisher (PatternPublisher publisher)
{
    const ModelLock lock (modelLock);
    publishPatternValue = std::move (publisher);
    publishStore();
}

void TzParamBase::storeValue (int pattern, int parameterIndex, double normalised)
{
    patternStore.set (pattern, parameterIndex, normalised);
    if (publishPatternValue)
        publishPatternValue (pattern, parameterIndex, normalised);
}

void TzParamBase::storeShownValue (int parameterIndex, float normalised)
{
    if (TzParamTable::isPerPattern (parameterIndex))
        storeValue (currentPattern, parameterIndex, (double) normalised);
}

void TzParamBase::publishStore (int exceptPattern)
{
    if (! publishPatternValue)
        return;

    for (int p = 0; p < numPatterns; ++p)
        if (p != exceptPattern)
            for (const int i : TzParamTable::patternParameters)
            publishPatternValue (p, i, patternStore.get (p, i));
}

void TzParamBase::storeShownPattern()
{
    const ModelLock lock (modelLock);
    for (const int i : TzParamTable::patternParameters)
        storeShownValue (i, getParameterNormalised (i));
}



void TzParamBase::randomizeHexaPitch (bool reset)
{
    const ModelLock lock (modelLock);
    random.reseedFromEntropy();

    for (int position = 0; position < TzParamTable::countOf (TzParamSetting::pitch); ++position)
        setParameterNormalised (TzParamTable::indexOf (TzParamSetting::pitch, position), reset ? 0.0f : random.nextFloat());
}

void TzParamBase::initializeAllParameters()
{
    // Through the same path as every other write, so a value the tree has not caught up with yet
    // cannot make a reset look like no change.
    const ModelLock lock (modelLock);
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        if (auto* p = parameterAt (i))
            setParameterNormalised (i, p->getDefaultValue());
}

//==============================================================================================
bool TzParamBase::canUndo()
{
    const ModelLock lock (modelLock);
    return undoManager.canUndo();
}

bool TzParamBase::canRedo()
{
    const ModelLock lock (modelLock);
    return undoManager.canRedo();
}

void TzParamBase::undo()
{
    const ModelLock lock (modelLock);
    undoManager.undo();
    transactionOpen = false;
    transactionBytes = 0;
}

void TzParamBase::redo()
{
    const ModelLock lock (modelLock);
    undoManager.redo();
    transactionOpen = false;
    transactionBytes = 0;
}
