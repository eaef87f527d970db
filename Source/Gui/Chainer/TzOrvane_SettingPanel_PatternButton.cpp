/*
 * Builds twelve radio buttons labelled 1 to 12 in the pattern colour, and computes their bounds as
 * two rows of six equal cells centred across the width.
 */
#include "Gui/Chainer/TzOrvane_SettingPanel_PatternButton.h"
#include "Gui/Common/TzLayoutMath.h"

TzOrvane_SettingPanel_PatternButton::TzOrvane_SettingPanel_PatternButton()
{
    juce::StringArray texts;
    for (int i = 1; i <= 12; ++i)
        texts.add (juce::String (i));

    build (texts, {}, radioGroupId, palette.colourPattern, 0.12f);
}

std::vector<juce::Rectangle<int>> TzOrvane_SettingPanel_PatternButton::layoutFor (int width, int height)
{
    const int cellWidth = tzlayout::trunc (0.165f, width);
    const int cellHeight = tzlayout::trunc (0.51f, height);
    // Half of the width the six cells leave over, so the row is centred.
    const int firstX = tzlayout::trunc ((float) (width - 6 * cellWidth) * 0.5f);

    // The second row stops one pixel short of the bottom edge rather than touching it.
    const int secondRowHeight = 2 * cellHeight >= height ? juce::jmax (0, height - 1 - cellHeight) : cellHeight;

    std::vector<juce::Rectangle<int>> bounds;
    for (int i = 0; i < 12; ++i)
    {
        // Indices 0 to 5 fill the top row from left to right, and 6 to 11 the bottom row.
        const int row = i / 6, column = i % 6;
        bounds.emplace_back (firstX + column * cellWidth, row * cellHeight, cellWidth,
                             row == 0 ? cellHeight : secondRowHeight);
    }

    return bounds;
}
