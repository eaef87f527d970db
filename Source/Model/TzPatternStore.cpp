/*
 * Keeps twelve patterns of normalised per-pattern values in a fixed array and moves them between
 * that array and the state document's pattern element. get and set turn a parameter-table index
 * into a slot through slotOf before indexing. toXml and readFrom walk patterns and slots in the
 * same order and name each attribute by the parameter id.
 */
#include "Model/TzPatternStore.h"
#include "State/StateDocument.h"

TzPatternStore::TzPatternStore()
{
    Pattern defaults {};
    for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
    {
        const int i = TzParamTable::patternParameters[(size_t) slot];
        // Each default is divided by its range end: a default of 4 with an end of 8 stores 0.5.
        defaults[(size_t) slot] = (double) (TzParamTable::getDefault (i) / TzParamTable::getRangeEnd (i));
    }
    patterns.fill (defaults);
}

double TzPatternStore::get (int pattern, int parameterIndex) const
{
    const int slot = slotOf (parameterIndex);
    // Debug builds stop here for a parameter with no slot or a pattern outside 0 … 11.
    jassert (slot >= 0 && juce::isPositiveAndBelow (pattern, numPatterns));
    return patterns[(size_t) pattern][(size_t) slot];
}

void TzPatternStore::set (int pattern, int parameterIndex, double normalised)
{
    const int slot = slotOf (parameterIndex);
    jassert (slot >= 0 && juce::isPositiveAndBelow (pattern, numPatterns));
    patterns[(size_t) pattern][(size_t) slot] = normalised;
}

std::unique_ptr<juce::XmlElement> TzPatternStore::toXml() const
{
    auto store = std::make_unique<juce::XmlElement> ("snapshot_hexa");
    for (int p = 0; p < numPatterns; ++p)
    {
        // One-based names, "snap1" … "snap12", matching readFrom.
        auto* snap = store->createNewChildElement (elementName (p));
        for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
            snap->setAttribute (TzParamTable::getId (TzParamTable::patternParameters[(size_t) slot]),
                                tzstate::formatNumber (patterns[(size_t) p][(size_t) slot]));
    }
    return store;
}

bool TzPatternStore::readFrom (const juce::XmlElement& stateDocument)
{
    auto* store = stateDocument.getChildByName ("snapshot_hexa");
    // When no element carries the name, the document's first child is taken as the pattern
    // element.
    if (store == nullptr)
        store = stateDocument.getFirstChildElement();
    if (store == nullptr)
        return false;

    // Whatever else a stored pattern carries is left behind.
    for (int p = 0; p < numPatterns; ++p)
        if (const auto* element = store->getChildByName (elementName (p)))
            for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
                patterns[(size_t) p][(size_t) slot]
                    = tzstate::readNormalised (element->getStringAttribute (TzParamTable::getId (TzParamTable::patternParameters[(size_t) slot])));

    // True whenever an element was found, even if none of its children matched; unmatched patterns
    // keep their values.
    return true;
}
