/*
 * Turns a MIDI clip into a piano-roll image and saves it as PNG. layoutFor() sizes the rows and
 * the horizontal scale from the clip's notes and length. draw() recomputes that layout and paints
 * shaded scale rows, row lines and C labels, then beat and bar lines with bar numbers, then the
 * notes last, so notes cover the lines. writePng() encodes in memory and passes the bytes to the
 * file writer.
 */
#include "PianoRollPicture.h"
#include "Presets/TzPresetFileIO.h"

#include <algorithm>

namespace tzpicture
{
namespace
{
// Opaque ARGB colours, none equal to noteColour, so note pixels stay distinguishable in a picture
// read back.
const juce::Colour background (0xfffafafa);
const juce::Colour scaleRow (0xffdcebe7);
const juce::Colour rowLine (0xffeeeeee);
const juce::Colour beatLine (0xffc8c8c8);
const juce::Colour barLine (0xff505050);
const juce::Colour labelText (0xff303030);

juce::String noteName (int note)
{
    // The name comes from note % 12 and the octave from note / 12 − 2: note 47 gives B and 1, so
    // "B1".
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Middle C (60) is C3, as the editor names it.
    return names[note % 12] + juce::String (note / 12 - 2);
}
} // namespace

Layout layoutFor (const TzMidiClip& clip)
{
    Layout layout;
    // An empty clip centres its rows on note 60.
    int low = 60, high = 60;
    if (! clip.notes.empty())
    {
        const auto [lowest, highest] = std::minmax_element (clip.notes.begin(), clip.notes.end(),
                                                            [] (const auto& a, const auto& b) { return a.note < b.note; });
        low = lowest->note;
        high = highest->note;
    }

    low -= 2;
    high += 2;
    // Each round adds a row above, then one below if still short. A lone note 60 pads to 58–62,
    // five rows, and ten rounds widen it to 48–72, twenty-five rows.
    while (high - low + 1 < minimumRows)
    {
        ++high;
        if (high - low + 1 < minimumRows)
            --low;
    }
    layout.lowestNote = low;
    layout.highestNote = high;

    const double quarters = juce::jmax (1.0, clip.lengthInQuarters);
    // Capped at 48 pixels a quarter: 32 quarters give a width of 36 + 1536 + 8 = 1580, and 64
    // quarters get 1536 / 64 = 24 pixels each.
    layout.pixelsPerQuarter = juce::jmin (widestQuarter, maximumGridWidth / quarters);
    layout.width = layout.xOf (quarters) + rightMargin;
    layout.height = topMargin + (high - low + 1) * rowHeight + bottomMargin;
    return layout;
}

juce::Image draw (const TzMidiClip& clip, const std::array<bool, 12>& inScale)
{
    const auto layout = layoutFor (clip);
    juce::Image image (juce::Image::RGB, layout.width, layout.height, true);
    juce::Graphics g (image);
    g.fillAll (background);

    const int gridLeft = labelWidth;
    const int gridRight = layout.xOf (juce::jmax (1.0, clip.lengthInQuarters));
    const int gridTop = topMargin;
    // The lowest note's row is the bottom one, since rowTop falls as the note rises.
    const int gridBottom = layout.rowTop (layout.lowestNote) + rowHeight;

    g.setFont (juce::Font (10.0f));
    for (int note = layout.lowestNote; note <= layout.highestNote; ++note)
    {
        const int y = layout.rowTop (note);
        if (inScale[(size_t) (note % 12)])
        {
            g.setColour (scaleRow);
            g.fillRect (gridLeft, y, gridRight - gridLeft, rowHeight);
        }
        g.setColour (rowLine);
        g.drawHorizontalLine (y + rowHeight - 1, (float) gridLeft, (float) gridRight);

        if (note % 12 == 0)
        {
            g.setColour (labelText);
            g.drawText (noteName (note), 0, y - 2, labelWidth - 4, rowHeight + 4, juce::Justification::centredRight, false);
        }
    }

    // Beats and bars in the clip's metre, counted from its start.
    const double beat = 4.0 / juce::jmax (1, clip.denominator);
    const int beatsPerBar = juce::jmax (1, clip.numerator);
    int bar = 1;
    // The tolerance keeps the closing line at the clip's end despite rounding in b * beat.
    for (int b = 0; b * beat <= clip.lengthInQuarters + 1.0e-9; ++b)
    {
        const int x = layout.xOf (b * beat);
        const bool startsBar = b % beatsPerBar == 0;
        g.setColour (startsBar ? barLine : beatLine);
        // The closing line falls at gridRight, one past the last grid pixel, so it is pulled back
        // inside.
        g.drawVerticalLine (juce::jmin (x, gridRight - 1), (float) gridTop, (float) gridBottom);

        // No bar number is drawn on the closing line.
        if (startsBar && b * beat < clip.lengthInQuarters - 1.0e-9)
        {
            g.setColour (labelText);
            g.drawText (juce::String (bar++), x + 3, 2, 40, topMargin - 4, juce::Justification::centredLeft, false);
        }
    }

    g.setColour (noteColour);
    for (const auto& n : clip.notes)
    {
        if (n.note < layout.lowestNote || n.note > layout.highestNote)
            continue;

        // x1 is at least x0 + 1, so a zero-length note still shows one pixel.
        const int x0 = layout.xOf (n.start);
        // A note still sounding at the end is cut at the grid's edge.
        const int x1 = juce::jmax (x0 + 1, juce::jmin (gridRight, layout.xOf (n.start + n.length)));
        g.fillRect (x0, layout.rowTop (n.note) + 1, x1 - x0, rowHeight - 2);
    }

    return image;
}

juce::Result writePng (const juce::Image& image, const juce::File& target)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    // If encoding fails, the target file is never touched.
    if (! format.writeImageToStream (image, png))
        return juce::Result::fail ("the picture could not be encoded as PNG");

    return tzfiles::writeReplacing (target, png.getMemoryBlock());
}
} // namespace tzpicture
