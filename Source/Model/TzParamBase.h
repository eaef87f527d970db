#pragma once

#include "Model/TzParamTable.h"
#include "Model/TzPatternSnapshotHandler.h"
#include "Model/TzRandomSource.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <memory>

// The parameter model: the 58 host parameters in one parameter tree with an undo manager, the
// pattern snapshots, and the operations that edit many values at once.
class TzParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public TzPatternSnapshotHandler
{
public:
    TzParamBase();
    ~TzParamBase() override;

    void timerCallback (int) override {}
    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;

    // Builds the parameter tree for `processor`, announces every parameter once with its default
    // and builds the twelve snapshots from the defaults.
    void createParameters (juce::AudioProcessor& processor);

    // Writes a parameter from outside the host path, through the undoable tree property.
    void setParameterNormalised (int index, float normalised);
    float getParameterNormalised (int index) const;

    void selectPattern (int newPattern) override;
    void pastePattern() override;
    void copyOrPastePattern (int action);
    std::unique_ptr<juce::XmlElement> createSnapshotXml();

    void randomizeHexaPitch (bool reset);
    void initializeAllParameters();

    juce::AudioProcessorValueTreeState& getParameterState() { return *parameters; }
    juce::UndoManager& getUndoManager()                     { return undoManager; }
    const TzParamTable& getParamTable() const               { return paramTable; }
    const juce::StringArray& getParamIds() const            { return paramIds; }

    int getCopySourcePattern() const                        { return copySourcePattern; }

    // Fixes the pitch randomiser's sequence (tests and tools).
    void useFixedRandomSeed (std::int64_t seed)             { random.useFixedSeed (seed); }

protected:
    juce::UndoManager undoManager;
    TzParamTable paramTable;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    juce::StringArray paramIds;
    int copySourcePattern = -1;
    int pasteTargetPattern = -1;
    TzRandomSource random;
    bool isRestoringState = false;

private:
    juce::RangedAudioParameter* parameterAt (int index) const;
};
