#pragma once

#include <array>
#include <functional>
#include <vector>

// How each factory preset is made: its settings in the parameters' own units (pitches 0 to 12
// above C, weights and ranges 0 to 1, division and scale as their menu rows). Anything a recipe
// leaves alone keeps the plug-in's default.
namespace tzbank
{
struct Pattern
{
    std::array<int, 7> pitch { 0, 0, 0, 0, 0, 0, 0 };
    // From an outer position: clockwise, anticlockwise, stay, jump anywhere, back to the centre.
    std::array<float, 5> moves { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    // From the centre: stay, then to position 1 … 6.
    std::array<float, 7> centre { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    // Octave −2, −1, 0, +1, +2.
    std::array<float, 5> octaves { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    float velocityLow = 0.0f, velocityHigh = 1.0f;
    float gateLow = 0.0f, gateHigh = 1.0f;
    float probability = 1.0f;
};

struct Recipe
{
    const char* category;
    const char* name;
    const char* description;

    int scale = 0;            // row of the scale menu, 0 = Chromatic
    int root = 0;             // 0 = C
    int division = 5;         // row of the division menu, 5 = 1/16
    float swing = 0.0f;
    int octave = 2;           // 2 = no shift
    int transpose = 12;       // 12 = no shift
    bool midiKeys = false;

    // Pattern 1 first; a chain plays them in the order of `chain` (pattern numbers from 0).
    std::vector<Pattern> patterns { Pattern() };
    std::vector<int> chain;
    int chainSpeed = 2;       // 0, 1, 2: 4, 8 or 16 steps a slot
};

std::vector<Recipe> factoryRecipes();
} // namespace tzbank
