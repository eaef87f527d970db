/*
 * Records before-and-after copies of only the patterns that differ between two stores, and writes
 * either side back.
 */
#include "Model/TzPatternStoreChange.h"

TzPatternStoreChange::TzPatternStoreChange (const TzPatternStore& before, const TzPatternStore& after)
{
    for (int p = 0; p < TzPatternStore::numPatterns; ++p)
        if (before.getPattern (p) != after.getPattern (p))
            changed.push_back ({ p, before.getPattern (p), after.getPattern (p) });
}

void TzPatternStoreChange::apply (TzPatternStore& store, bool forward) const
{
    for (const auto& p : changed)
        store.setPattern (p.index, forward ? p.after : p.before);
}

std::size_t TzPatternStoreChange::approximateBytes() const
{
    // Counts capacity, not size, and each entry holds the index plus both copies.
    return sizeof (*this) + changed.capacity() * sizeof (Pattern);
}
