#pragma once

#include "Model/TzParamTable.h"

#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

// Twelve patterns of the per-pattern parameters: the selected one lives in the parameters,
// the others in the snapshot tree ("snapshot_hexa" with children "snap1" … "snap12", normalised
// values). Switching patterns saves the one being left and loads the one chosen.
class TzPatternSnapshotHandler
{
public:
    static constexpr int numPatterns = 12;

    virtual ~TzPatternSnapshotHandler() = default;

    virtual void selectPattern (int newPattern) = 0;
    virtual void pastePattern() = 0;

    int getCurrentPattern() const                { return currentPattern; }
    const juce::ValueTree& getSnapshots() const  { return snapshots; }

    static juce::Identifier snapType (int patternIndex)  { return "snap" + juce::String (patternIndex + 1); }

protected:
    // Every pattern holds the defaults.
    void initSnapshots();
    void restoreSnapshots (const juce::XmlElement& stateDocument);

    // Written under the model's lock; the editor reads it on the message thread meanwhile.
    std::atomic<int> currentPattern { 0 };
    juce::ValueTree snapshots;
};
