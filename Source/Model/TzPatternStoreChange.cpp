#include "Model/TzPatternStoreChange.h"

namespace
{
bool sameShape (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || a.getNumChildren() != b.getNumChildren() || a.getNumProperties() != 0
        || b.getNumProperties() != 0)
        return false;

    for (int i = 0; i < a.getNumChildren(); ++i)
        if (a.getChild (i).getType() != b.getChild (i).getType() || a.getChild (i).getNumChildren() != 0
            || b.getChild (i).getNumChildren() != 0)
            return false;

    return true;
}

std::size_t bytesOf (const juce::ValueTree& tree)
{
    // A property is an identifier and a var in a named-value array; a tree is a shared object
    // with its arrays.
    std::size_t bytes = 96 + (std::size_t) tree.getNumProperties() * 32;
    for (const auto& child : tree)
        bytes += bytesOf (child);
    return bytes;
}
} // namespace

TzPatternStoreChange::TzPatternStoreChange (const juce::ValueTree& before, const juce::ValueTree& after)
{
    if (! sameShape (before, after))
    {
        wholeStore = true;
        storeBefore = before.createCopy();
        storeAfter = after.createCopy();
        return;
    }

    for (int i = 0; i < before.getNumChildren(); ++i)
    {
        const auto a = before.getChild (i), b = after.getChild (i);
        if (! a.isEquivalentTo (b))
            changed.push_back ({ i, a.createCopy(), b.createCopy() });
    }
}

void TzPatternStoreChange::apply (juce::ValueTree& store, bool forward) const
{
    if (wholeStore)
    {
        store = (forward ? storeAfter : storeBefore).createCopy();
        return;
    }

    // Property order is copied too, so a document written afterwards is the same text.
    for (const auto& p : changed)
        store.getChild (p.index).copyPropertiesFrom (forward ? p.after : p.before, nullptr);
}

std::size_t TzPatternStoreChange::approximateBytes() const
{
    std::size_t bytes = sizeof (*this) + changed.capacity() * sizeof (Pattern);
    if (wholeStore)
        bytes += bytesOf (storeBefore) + bytesOf (storeAfter);
    for (const auto& p : changed)
        bytes += bytesOf (p.before) + bytesOf (p.after);
    return bytes;
}
