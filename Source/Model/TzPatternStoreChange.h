#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <cstddef>
#include <vector>

// What one undo step changed in the pattern store. A pattern switch rewrites one stored pattern
// (the one being left) and a paste one more; keeping copies of only those keeps a step small
// however long a host automates the pattern selector. A store whose shape changed (a different
// number or order of patterns, or properties on the store itself) is kept whole.
class TzPatternStoreChange
{
public:
    TzPatternStoreChange() = default;
    TzPatternStoreChange (const juce::ValueTree& before, const juce::ValueTree& after);

    bool isEmpty() const  { return ! wholeStore && changed.empty(); }

    // Brings `store` from the state before the step to the state after it (or back). `store` must
    // hold what the other side of the step held, as an undo history guarantees.
    void applyForward (juce::ValueTree& store) const   { apply (store, true); }
    void applyBackward (juce::ValueTree& store) const  { apply (store, false); }

    // Roughly what the copies take up, for the undo history's memory bound.
    std::size_t approximateBytes() const;

private:
    struct Pattern
    {
        int index;
        juce::ValueTree before, after;
    };

    void apply (juce::ValueTree& store, bool forward) const;

    bool wholeStore = false;
    juce::ValueTree storeBefore, storeAfter;   // only when the store is kept whole
    std::vector<Pattern> changed;
};
