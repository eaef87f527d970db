#pragma once

#include "Engine/TzMidiClip.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// A piano roll of a clip: notes as bars on a pitch × time grid, beat and bar lines, and the rows
// of the notes the scale lets through shaded. The layout is fixed so a picture can be read back:
//
//   - a label column of `labelWidth` pixels on the left, `topMargin` pixels on top for the bar
//     numbers, `rightMargin` and `bottomMargin` pixels around the rest;
//   - quarter note q at x = labelWidth + round(q × pixelsPerQuarter), with pixelsPerQuarter 48 up
//     to eight bars of four beats and less beyond, so the grid stays at most 1,536 pixels wide;
//   - one row of `rowHeight` pixels per note, from two above the highest note played to two below
//     the lowest, widened evenly (the extra row above) to at least two octaves; note n's row
//     starts at y = topMargin + (highest row − n) × rowHeight;
//   - a note fills its row but for a pixel above and below, from its start to its end (cut at the
//     grid's right edge), at least a pixel wide, in `noteColour`, which nothing else uses.
namespace tzpicture
{
constexpr int labelWidth = 36;
constexpr int topMargin = 18;
constexpr int rightMargin = 8;
constexpr int bottomMargin = 4;
constexpr int rowHeight = 8;
constexpr int minimumRows = 25;
constexpr double maximumGridWidth = 1536.0;
constexpr double widestQuarter = 48.0;

const juce::Colour noteColour (0xffd9480f);

struct Layout
{
    int lowestNote = 0, highestNote = 0;   // the rows drawn, both included
    double pixelsPerQuarter = widestQuarter;
    int width = 0, height = 0;

    int rowTop (int note) const            { return topMargin + (highestNote - note) * rowHeight; }
    int xOf (double quarters) const        { return labelWidth + juce::roundToInt (quarters * pixelsPerQuarter); }
};

Layout layoutFor (const TzMidiClip& clip);

// `inScale`[pc] says whether pitch class pc (0 = C) is one the scale plays.
juce::Image draw (const TzMidiClip& clip, const std::array<bool, 12>& inScale);

juce::Result writePng (const juce::Image& image, const juce::File& target);
} // namespace tzpicture
