/*
 * Holds the 24 scale tables and builds from the chosen one the lookup arrays the quantizer reads.
 * Each table maps a degree 0 … 11 above the root to the degree it plays. recalculate must run
 * after root or scale changes: it fills degreeMap for quantize and pitchClassMap, the root-shifted
 * map that getMapText prints. Scale indexes out of range are clamped to the nearest table.
 */
#include "Model/TzScaleQuantizer.h"

namespace
{
struct ScaleDefinition
{
    const char* name;
    std::array<int, 12> degrees;
};

// Entry d is the degree played for chromatic degree d: Major sends 1 to 0 and 3 to 2, while Minor
// Pentatonic sends 2 to 0.
const std::array<ScaleDefinition, TzScaleQuantizer::numScales> scaleDefinitions {{
    { "Chromatic",        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    { "Major",            { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 } },
    { "Double Major",     { 0, 0, 1, 1, 4, 5, 5, 7, 7, 8, 8, 11 } },
    { "Natural Minor",    { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 } },
    { "Harmonic Minor",   { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11 } },
    { "Melodic Minor",    { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11 } },
    { "Dorian",           { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10 } },
    { "Phrygian",         { 0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10 } },
    { "Lydian",           { 0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11 } },
    { "Mixolydian",       { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10 } },
    { "Major Pentatonic", { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 } },
    { "Minor Pentatonic", { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 } },
    { "Wholetone",        { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 } },
    { "Altered",          { 0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10 } },
    { "Blues",            { 0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10 } },
    { "Flamenco",         { 0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11 } },
    { "Tritone",          { 0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10 } },
    { "Gipsy",            { 0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10 } },
    { "Insen",            { 0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10 } },
    { "Iwato",            { 0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10 } },
    { "Ryukyu",           { 0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11 } },
    { "Octatonic w-h",    { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 } },
    { "Octatonic h-w",    { 0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10 } },
    { "Ichikosucho",      { 0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11 } },
}};

// Any index, including an out-of-range host value, reads a real table: -1 gives Chromatic and 30
// gives Ichikosucho.
int clampScale (int index) { return juce::jlimit (0, TzScaleQuantizer::numScales - 1, index); }
} // namespace

TzScaleQuantizer::TzScaleQuantizer()
{
    recalculate();
}

const char* TzScaleQuantizer::getScaleName (int index)
{
    return scaleDefinitions[(size_t) clampScale (index)].name;
}

const std::array<int, 12>& TzScaleQuantizer::getScaleTable (int index)
{
    return scaleDefinitions[(size_t) clampScale (index)].degrees;
}

void TzScaleQuantizer::recalculate()
{
    const auto& table = getScaleTable (scale);

    for (int d = 0; d < 12; ++d)
    {
        degreeMap[(size_t) d] = table[(size_t) d];
        // Both sides are shifted by the root. With root 2 and Major, d = 1 gives pitchClassMap[3]
        // = 2, so D# plays D.
        pitchClassMap[(size_t) ((d + root) % 12)] = (table[(size_t) d] + root) % 12;
    }
}

juce::String TzScaleQuantizer::getMapText() const
{
    juce::String text;
    for (int pc = 0; pc < 12; ++pc)
    {
        if (pc > 0)
            text << "_";
        // For root 0 and Major the text begins "0_0_1_0_2_2_3_2".
        text << pc << "_" << pitchClassMap[(size_t) pc];
    }
    return text;
}
