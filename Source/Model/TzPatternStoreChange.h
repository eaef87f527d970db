#pragma once

#include "Model/TzPatternStore.h"

#include <cstddef>
#include <vector>

// What one undo step changed in the pattern store. A pattern switch rewrites one stored pattern
// (the one being left) and a paste one more; keeping copies of only those keeps a step small
// however long a host automates the pattern selector.
class TzPatternStoreChange
{
public:
    TzPatternStoreChange() = default;
    TzPatternStoreChange (const TzPatternStore& before, const TzPatternStore& after);

    bool isEmpty() const  { return changed.empty(); }

    // Brings `store` from the state before the step to the state after it (or back). `store` must
    // hold what the other side of the step held, as an undo history guarantees.
    void applyForward (TzPatternStore& store) const   { apply (store, true); }
    void applyBackward (TzPatternStore& store) const  { apply (store, false); }

    // Roughly what the copies take up, for the undo history's memory bound.
    std::size_t approximateBytes() const;

private:
    struct Pattern
    {
        int index;
        TzPatternStore::Pattern before, after;
    };

    void apply (TzPatternStore& store, bool forward) const;

    std::vector<Pattern> changed;
};
