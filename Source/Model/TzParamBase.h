#pragma once

#include "Model/TzParamTable.h"
#include "Model/TzParameter.h"
#include "Model/TzPatternStore.h"
#include "Model/TzPatternStoreChange.h"
#include "Model/TzRandomSource.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The parameter model: the host parameters of TzParamTable in one parameter tree, the twelve
// patterns (TzPatternStore), the operations that edit many values at once, and their undo history.
//
// The selected pattern is shown by the per-pattern parameters, and every value set on them
// (anywhere but the audio thread) is written through to the store at once; a value the audio
// thread set is written when the message thread records it, and a switch or a save takes the
// shown values first. Every write to the store is published to whoever plays the patterns
// (setPatternPublisher): the audio thread never reads the store itself.
//
// The model keeps its own undo history rather than letting the parameter tree write into one:
// JUCE 7's tree copies parameter values into itself on its own timer, tens to hundreds of
// milliseconds after the change, so its undo steps landed after the grouping had closed, split
// or outlived the transaction they belonged to, and the loads of a pattern switch could not be
// undone with the switch. Here every set value is recorded as it lands (TzParameter tells the
// model on the thread that set it), a pattern switch, restore or preset load is one step that
// carries every stored pattern, and changes that follow one another within 50 ms share one
// transaction.
//
// The history's memory is bounded whatever a host does: a transaction also closes once its steps
// hold `undoTransactionBudgetBytes` (a host automating without a 50 ms pause would otherwise keep
// one open forever), and the oldest transactions are dropped once the history holds
// `undoHistoryBudgetBytes`. A step's size is what it copies, roughly in bytes.
//
// Everything the model holds is guarded by its lock (lock()), which every thread but the audio
// thread may take; the audio thread only reports which parameters it moved (see the processor).
//
// The processor owns the model and hears from it through a Listener.
class TzParamBase : private TzParameter::Observer
{
public:
    // Who the model tells of every value set. The calls come on the thread that set the value.
    struct Listener
    {
        virtual ~Listener() = default;

        // A parameter's value in its own units, as JUCE's parameter tree passes it on to its
        // listeners: with JUCE's listener locks held, so nothing here may wait.
        virtual void parameterChanged (int parameterIndex, float newValue) = 0;

        // A parameter was set, before JUCE tells any listener; the listener may take the model's
        // lock and call afterParameterSet, or hand the work to another thread.
        virtual void parameterValueSet (int parameterIndex) = 0;

        // A change opened an undo transaction (called with the model's lock held): whoever closes
        // transactions learns that one is open (later changes only move its quiet time, which
        // closeUndoTransactionIfQuiet and undoGroupingMsLeft read).
        virtual void undoTransactionOpened() {}
    };

    static constexpr int numPatterns = TzPatternStore::numPatterns;
    static constexpr int undoGroupingMs = 50;
    static constexpr int undoTransactionBudgetBytes = 256 * 1024;
    static constexpr int undoHistoryBudgetBytes = 8 * 1024 * 1024;
    // The history's own bookkeeping of a step, beyond the step object.
    static constexpr int undoActionOverheadBytes = 32;

    using ModelLock = std::unique_lock<std::recursive_mutex>;

    explicit TzParamBase (Listener& listenerToTell);
    ~TzParamBase() override;

    // Builds the parameter tree for `processor`, announces every parameter once with its default
    // and fills the twelve patterns with the defaults.
    void createParameters (juce::AudioProcessor& processor);

    // The parameter tree goes (before the processor it was built for); nothing is announced after.
    void releaseParameters();

    // Held by whoever reads or changes several values as one (a save, a restore, deferred work).
    ModelLock lock()                                        { return ModelLock (modelLock); }
    ModelLock tryLock()                                     { return ModelLock (modelLock, std::try_to_lock); }

    // Sets a parameter from its normalised value (real value = normalised x range end); the
    // parameter snaps it to its interval.
    void setParameterNormalised (int index, float normalised);
    float getParameterNormalised (int index) const;

    void selectPattern (int newPattern);
    void pastePattern();
    void copyOrPastePattern (int action);

    int getCurrentPattern() const                           { return currentPattern; }
    const TzPatternStore& getPatternStore() const           { return patternStore; }

    // Who plays the patterns hears of every value written to the store: (pattern, parameter
    // index, normalised value), on the thread that wrote it, with the model's lock held.
    using PatternPublisher = std::function<void (int pattern, int parameterIndex, double normalised)>;
    void setPatternPublisher (PatternPublisher publisher);

    void randomizeHexaPitch (bool reset);
    void initializeAllParameters();

    bool canUndo();
    bool canRedo();
    void undo();
    void redo();

    juce::AudioProcessorValueTreeState& getParameterState() { return *parameters; }
    juce::UndoManager& getUndoManager()                     { return undoManager; }
    const TzParamTable& getParamTable() const               { return paramTable; }
    const juce::StringArray& getParamIds() const            { return paramIds; }

    int getCopySourcePattern() const                        { return copySourcePattern; }

    // Fixes the pitch randomiser's sequence (tests and tools).
    void useFixedRandomSeed (std::int64_t seed)             { random.useFixedSeed (seed); }

    // The pattern a normalised value of the pattern selector names.
    int patternOf (float normalised) const;

    // Writes every parameter (normalised) and the pattern store into a state document.
    void writeToDocument (juce::XmlElement& document);

    // Restores every parameter and the patterns a state document carries, as one step for undo
    // and for every other thread: nothing deferred or concurrent runs against a half-restored
    // state. `restoreOthers` runs inside that step, with the lock held, for what the document
    // carries beyond the model. Without a document (not one of ours) only the shown pattern is
    // brought back to what the parameters say.
    void restoreFromDocument (const juce::XmlElement* document, const std::function<void()>& restoreOthers);

    // Reacts to a parameter value set on any thread but the audio thread, with `modelLock` held:
    // a new pattern is selected at once, any other change is recorded for undo.
    void afterParameterSet (int index);

    // Records what a parameter moved to since it was last recorded (changes the audio thread
    // made are recorded this way on the message thread).
    void recordParameterChange (int index);

    // Closes the undo transaction once no change came for the grouping time.
    void closeUndoTransactionIfQuiet (juce::uint32 nowMs);
    // Milliseconds until the open undo transaction is due to close; -1 when none is open.
    int undoGroupingMsLeft (juce::uint32 nowMs);
private:
    class ParameterStep;
    class ModelStep;

    // Every parameter (normalised) and every stored pattern: what a switch, a restore or a
    // preset load changes in one step.
    struct ModelState
    {
        std::array<float, TzParamTable::numParameters> values {};
        TzPatternStore patterns;
    };

    ModelState captureState() const;
    void recordStep (ModelState before);

    // The shown pattern's values, from the parameters, into the store.
    void storeShownPattern();

    void parameterValueSet (int parameterIndex) override   { listener.parameterValueSet (parameterIndex); }

    Listener& listener;
    std::recursive_mutex modelLock;
    juce::UndoManager undoManager;
    TzParamTable paramTable;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    std::array<TzParameter*, TzParamTable::numParameters> parameterObjects {};
    juce::StringArray paramIds;
    // Written under the model's lock; the editor reads it on the message thread meanwhile.
    std::atomic<int> currentPattern { 0 };
    int copySourcePattern = -1;
    int pasteTargetPattern = -1;
    TzRandomSource random;
    bool isRestoringState = false;

    // Hears one parameter of the tree and passes its changes on by index.
    struct ParameterRoute : juce::AudioProcessorValueTreeState::Listener
    {
        ParameterRoute (TzParamBase::Listener& listenerToTell, int parameterIndex) : listener (listenerToTell), index (parameterIndex) {}
        void parameterChanged (const juce::String&, float newValue) override   { listener.parameterChanged (index, newValue); }

        TzParamBase::Listener& listener;
        const int index;
    };
    std::vector<std::unique_ptr<ParameterRoute>> parameterRoutes;

    juce::RangedAudioParameter* parameterAt (int index) const;
    void applyStep (const std::array<float, TzParamTable::numParameters>& values,
                    const std::function<void (TzPatternStore&)>& changeStore);
    void storeValue (int pattern, int parameterIndex, double normalised);
    // A per-pattern parameter's value into the shown pattern of the store; others are not stored.
    void storeShownValue (int parameterIndex, float normalised);
    void publishStore (int exceptPattern = -1);
    void performStep (std::unique_ptr<juce::UndoableAction> step);
    void closeUndoTransaction();

    TzPatternStore patternStore;
    PatternPublisher publishPatternValue;

    // Values as last recorded in the undo history, normalised.
    std::array<float, TzParamTable::numParameters> recordedValues {};
    int quietWrites = 0;           // > 0 while the model itself writes what it records as one step
    bool transactionOpen = false;
    int transactionBytes = 0;
    juce::uint32 lastChangeMs = 0;
};
