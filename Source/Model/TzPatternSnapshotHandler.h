#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <atomic>

// Twelve patterns of the 29 per-pattern parameters: the selected one lives in the parameters,
// the others in the snapshot tree ("snapshot_hexa" with children "snap1" … "snap12", normalised
// values). Switching patterns saves the one being left and loads the one chosen.
class TzPatternSnapshotHandler
{
public:
    static constexpr int numPatterns = 12;
    static constexpr int snapshotParamCount = 29;

    TzPatternSnapshotHandler();
    virtual ~TzPatternSnapshotHandler() = default;

    virtual void selectPattern (int newPattern) = 0;
    virtual void pastePattern() = 0;
    virtual void snapshotHook() {}

    int getCurrentPattern() const                { return currentPattern; }
    const juce::ValueTree& getSnapshots() const  { return snapshots; }

    static juce::Identifier snapType (int patternIndex)  { return "snap" + juce::String (patternIndex + 1); }

    // Normalised value = real value / range end (every range starts at 0).
    float getRangeEnd (int parameterIndex) const { return rangeEnds[(size_t) parameterIndex]; }

protected:
    void initSnapshots (const juce::StringArray& ids, const std::array<float, 58>& defaults);
    void restoreSnapshots (const juce::XmlElement& stateDocument);

    // Written under the model's lock; the editor reads it on the message thread meanwhile.
    std::atomic<int> currentPattern { 0 };
    juce::ValueTree snapshots;
    juce::StringArray snapshotIds;   // the ids of the per-pattern parameters, as in every snap
    std::array<float, 58> rangeEnds {};
};
