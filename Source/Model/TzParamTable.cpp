/*
 * Builds juce::String copies of each row's id and name once, on first use, and returns references
 * to them; also makes each parameter's range and looks an index up by id.
 */
#include "Model/TzParamTable.h"

namespace
{
// The table's texts as the juce::Strings hosts and the parameter tree are handed, made once.
struct Texts
{
    Texts()
    {
        for (int i = 0; i < TzParamTable::numParameters; ++i)
        {
            ids[(size_t) i] = TzParamTable::row (i).id;
            names[(size_t) i] = TzParamTable::row (i).name;
        }
    }

    std::array<juce::String, TzParamTable::numParameters> ids, names;
};

const Texts& texts()
{
    // A function-local static, so the strings are made on the first call only, and C++ makes that
    // first initialisation thread-safe.
    static const Texts made;
    return made;
}
} // namespace

const juce::String& TzParamTable::getId (int index)     { return texts().ids[(size_t) index]; }
const juce::String& TzParamTable::getName (int index)   { return texts().names[(size_t) index]; }

juce::NormalisableRange<float> TzParamTable::getRange (int index)
{
    // Skew 1 keeps the range linear, so normalised = value / end holds.
    return { 0.0f, row (index).end, row (index).interval, 1.0f };
}

// Compares against each id in table order, so an unknown id is tested against all 58 before -1.
int TzParamTable::indexOf (const juce::String& id)
{
    for (int i = 0; i < numParameters; ++i)
        if (getId (i) == id)
            return i;

    return -1;
}
