#include "Model/TzPatternSnapshotHandler.h"
#include "State/StateDocument.h"

TzPatternSnapshotHandler::TzPatternSnapshotHandler()
{
    rangeEnds.fill (1.0f);
    rangeEnds[0] = 4.0f;
    for (int i = 1; i <= 7; ++i)
        rangeEnds[(size_t) i] = 12.0f;
    rangeEnds[30] = 11.0f;
    rangeEnds[32] = 15.0f;
    rangeEnds[33] = 5.0f;
    for (int i = 34; i <= 49; ++i)
        rangeEnds[(size_t) i] = 11.0f;
    rangeEnds[52] = 5.0f;
    rangeEnds[53] = 24.0f;
    rangeEnds[55] = 12.0f;
    rangeEnds[56] = 23.0f;
    rangeEnds[57] = 17.0f;
}

void TzPatternSnapshotHandler::initSnapshots (const juce::StringArray& ids, const std::array<float, 58>& defaults)
{
    juce::ValueTree tree ("snapshot_hexa");
    snapshotIds = juce::StringArray (ids.begin() + 1, snapshotParamCount);

    for (int p = 0; p < numPatterns; ++p)
    {
        juce::ValueTree snap (snapType (p));
        for (int i = 1; i <= snapshotParamCount; ++i)
            snap.setProperty (ids[i], (double) (defaults[(size_t) i] / rangeEnds[(size_t) i]), nullptr);

        tree.addChild (snap, p, nullptr);
    }

    snapshots = tree;
}

void TzPatternSnapshotHandler::restoreSnapshots (const juce::XmlElement& stateDocument)
{
    // The pattern store is the document's first child. Patterns the document does not carry (no
    // store at all, or a "snap" element missing) keep what this instance already holds.
    auto* store = stateDocument.getChildByName ("snapshot_hexa");
    if (store == nullptr)
        store = stateDocument.getFirstChildElement();
    if (store == nullptr)
        return;

    // A stored pattern holds the per-pattern values this version knows, read as numbers held to
    // 0 … 1 (a missing one reads 0); whatever else the element carries is left behind.
    juce::ValueTree merged ("snapshot_hexa");
    for (int p = 0; p < numPatterns; ++p)
    {
        if (const auto* element = store->getChildByName (snapType (p)))
        {
            juce::ValueTree snap (snapType (p));
            for (const auto& id : snapshotIds)
                snap.setProperty (id, tzstate::readNormalised (element->getStringAttribute (id)), nullptr);
            merged.addChild (snap, p, nullptr);
        }
        else
        {
            const auto kept = snapshots.getChildWithName (snapType (p));
            merged.addChild (kept.isValid() ? kept.createCopy() : juce::ValueTree (snapType (p)), p, nullptr);
        }
    }

    snapshots = merged;
}
