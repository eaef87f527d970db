#pragma once

#include "Model/TzParamTable.h"

#include <juce_core/juce_core.h>
#include <array>
#include <memory>

namespace tzpatternstore
{
// For every parameter, where it sits in a stored pattern, or -1.
constexpr std::array<int, TzParamTable::numParameters> slotTable()
{
    std::array<int, TzParamTable::numParameters> table {};
    for (auto& slot : table)
        slot = -1;
    for (int slot = 0; slot < TzParamTable::numPatternParameters; ++slot)
        table[(size_t) TzParamTable::patternParameters[(size_t) slot]] = slot;
    return table;
}
} // namespace tzpatternstore

// The twelve patterns: every per-pattern parameter of each, normalised (0 … 1). This is the one
// place the patterns live. The model keeps it (the parameters show the selected pattern and write
// through to it), the audio thread plays what the model publishes from it, undo steps hold the
// patterns a step changed, and the state document's pattern element ("snapshot_hexa" with
// "snap1" … "snap12") is written from it and read into it.
class TzPatternStore
{
public:
    static constexpr int numPatterns = 12;
    using Pattern = std::array<double, TzParamTable::numPatternParameters>;

    // Every pattern holds the defaults.
    TzPatternStore();

    // `parameterIndex` as in TzParamTable; it must be a per-pattern parameter.
    double get (int pattern, int parameterIndex) const;
    void set (int pattern, int parameterIndex, double normalised);

    const Pattern& getPattern (int pattern) const      { return patterns[(size_t) pattern]; }
    void setPattern (int pattern, const Pattern& values) { patterns[(size_t) pattern] = values; }

    bool operator== (const TzPatternStore& other) const { return patterns == other.patterns; }
    bool operator!= (const TzPatternStore& other) const { return ! operator== (other); }

    // The document's pattern element, every value written as the document writes numbers.
    std::unique_ptr<juce::XmlElement> toXml() const;

    // Reads the pattern element of a state document (by its name, or else the document's first
    // child). A pattern the element carries replaces the one here, each value read as a number
    // held to 0 … 1 (a missing one reads 0); a pattern it lacks, or a document without the
    // element, keeps what is here. Returns whether the document had a pattern element.
    bool readFrom (const juce::XmlElement& stateDocument);

    static juce::String elementName (int pattern)      { return "snap" + juce::String (pattern + 1); }

    // Where a per-pattern parameter sits in a Pattern; -1 for any other parameter.
    static constexpr int slotOf (int parameterIndex)
    {
        return parameterIndex >= 0 && parameterIndex < TzParamTable::numParameters ? slots[(size_t) parameterIndex] : -1;
    }

private:
    static constexpr std::array<int, TzParamTable::numParameters> slots = tzpatternstore::slotTable();

    std::array<Pattern, numPatterns> patterns {};
};
