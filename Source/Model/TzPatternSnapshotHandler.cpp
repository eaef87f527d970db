#include "Model/TzPatternSnapshotHandler.h"
#include "State/StateDocument.h"

void TzPatternSnapshotHandler::initSnapshots()
{
    juce::ValueTree tree ("snapshot_hexa");

    for (int p = 0; p < numPatterns; ++p)
    {
        juce::ValueTree snap (snapType (p));
        for (const int i : TzParamTable::patternParameters)
            snap.setProperty (TzParamTable::getId (i), (double) (TzParamTable::getDefault (i) / TzParamTable::getRangeEnd (i)), nullptr);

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
            for (const int i : TzParamTable::patternParameters)
            {
                const auto& id = TzParamTable::getId (i);
                snap.setProperty (id, tzstate::readNormalised (element->getStringAttribute (id)), nullptr);
            }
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
