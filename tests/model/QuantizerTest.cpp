/*
 * Checks TzScaleQuantizer's note mapping for each scale and root. Root and scale are plain fields,
 * and recalculate() has to run after they are set and before quantize() or getMapText() is used.
 */
#include "Model/TzScaleQuantizer.h"

#include <gtest/gtest.h>

namespace
{
// Builds a quantizer ready for use: it sets both fields, then runs recalculate so that the mapping
// reflects them.
TzScaleQuantizer quantizerFor (int root, int scale)
{
    TzScaleQuantizer q;
    q.root = root;
    q.scale = scale;
    q.recalculate();
    return q;
}
} // namespace

TEST (ScaleQuantizer, ChromaticReturnsItsInputForEveryRoot)
{
    for (int root = 0; root <= 12; ++root)
    {
        const auto q = quantizerFor (root, 0);
        // Notes start at max(root, 12), so only notes from the root upward, and from 12 upward,
        // are checked.
        for (int note = juce::jmax (root, 12); note < 128; ++note)
            EXPECT_EQ (q.quantize (note), note) << "root " << root;
    }
}

TEST (ScaleQuantizer, MapsNotesAsTheTablesSay)
{
    struct Case { int root, scale, in, out; };
    const Case cases[] {
        { 0, 1, 49, 48 }, { 0, 1, 51, 50 }, { 0, 1, 54, 53 }, { 0, 1, 56, 55 }, { 0, 1, 58, 57 },
        { 0, 1, 48, 48 }, { 0, 1, 50, 50 }, { 0, 1, 52, 52 }, { 0, 1, 53, 53 }, { 0, 1, 55, 55 }, { 0, 1, 57, 57 }, { 0, 1, 59, 59 },
        { 2, 1, 48, 47 }, { 2, 1, 60, 59 },
        { 0, 10, 53, 52 }, { 0, 10, 54, 52 }, { 0, 10, 58, 57 }, { 0, 10, 59, 57 },
        { 0, 18, 56, 56 },                       // "Insen" keeps degree 8
        { 0, 15, 49, 49 }, { 0, 2, 49, 48 },     // same notes, different tie-breaks
        { 0, 23, 59, 59 }, { 0, 21, 59, 59 }, { 0, 22, 50, 51 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (quantizerFor (c.root, c.scale).quantize (c.in), c.out)
            << TzScaleQuantizer::getScaleName (c.scale) << " root " << c.root << " note " << c.in;
}

TEST (ScaleQuantizer, RootTwelveActsAsRootZeroFromTwelveUp)
{
    for (int scale = 0; scale < TzScaleQuantizer::numScales; ++scale)
    {
        // Root 12 and root 0 must agree on every note from 12 to 127.
        const auto a = quantizerFor (0, scale), b = quantizerFor (12, scale);
        for (int note = 12; note < 128; ++note)
            EXPECT_EQ (a.quantize (note), b.quantize (note)) << TzScaleQuantizer::getScaleName (scale);
    }
}

TEST (ScaleQuantizer, MapTextListsPitchClassPairs)
{
    // The text pairs each pitch class with where it goes, input then output: "1_0" means C# maps
    // to C.
    EXPECT_EQ (quantizerFor (0, 1).getMapText(), "0_0_1_0_2_2_3_2_4_4_5_5_6_5_7_7_8_7_9_9_10_9_11_11");
    EXPECT_EQ (quantizerFor (2, 1).getMapText(), "0_11_1_1_2_2_3_2_4_4_5_4_6_6_7_7_8_7_9_9_10_9_11_11");
    EXPECT_EQ (quantizerFor (0, 0).getMapText(), "0_0_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10_11_11");
}
