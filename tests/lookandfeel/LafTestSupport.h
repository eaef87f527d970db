#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/TzCLAF_Main.h"

namespace juce
{
    // Readable failure messages for the geometry checks.
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)   { *os << r.toString(); }
    inline void PrintTo (const BorderSize<int>& b, std::ostream* os)
    {
        *os << b.getTop() << " " << b.getLeft() << " " << b.getBottom() << " " << b.getRight();
    }
}

// Shared helpers for the drawing tests: every look is painted with JUCE's software renderer into
// an in-memory image, so the tests need no display.
namespace laftest
{
    // Installs the editor's default look for the duration of a test, the way the editor does, so
    // fonts resolve to the embedded faces.
    class DefaultLookScope
    {
    public:
        DefaultLookScope()    { TzCLAF_Main::installAsDefault (&look); }
        ~DefaultLookScope()   { TzCLAF_Main::installAsDefault (nullptr); }

        TzCLAF_Main look;
    };

    // A base fixture that has the default look installed.
    class LookTest : public ::testing::Test
    {
    protected:
        DefaultLookScope defaultLook;
    };

    inline juce::Image makeCanvas (int width, int height, juce::Colour background)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        return image;
    }

    // The colour an opaque canvas pixel gets when the given colour is painted over it.
    inline juce::Colour over (juce::Colour canvas, juce::Colour paint)
    {
        return canvas.overlaidWith (paint);
    }

    inline int maxChannelDifference (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
                           std::abs ((int) a.getRed()   - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue()  - (int) b.getBlue()));
    }

    inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                               int tolerance = 3)
    {
        const auto actual = image.getPixelAt (x, y);

        if (maxChannelDifference (actual, expected) <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << actual.toDisplayString (true) << ", expected "
                                             << expected.toDisplayString (true);
    }

    // Total difference from the background over an area: a measure of how much was drawn there
    // that does not depend on sub-pixel placement, so text sizes can be compared through it.
    inline double inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        double ink = 0.0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ink += maxChannelDifference (image.getPixelAt (x, y), background) / 255.0;

        return ink;
    }

    inline double ink (const juce::Image& image, juce::Colour background)
    {
        return inkIn (image, image.getBounds(), background);
    }

    // Smallest rectangle holding every pixel that differs from the background by more than the
    // threshold (empty when nothing was drawn).
    inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background, int threshold = 40)
    {
        juce::Rectangle<int> bounds;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (maxChannelDifference (image.getPixelAt (x, y), background) > threshold)
                {
                    const juce::Rectangle<int> pixel (x, y, 1, 1);
                    bounds = any ? bounds.getUnion (pixel) : pixel;
                    any = true;
                }

        return bounds;
    }

    // Ink of a text drawn directly in the given font, centred in a canvas of the given size: the
    // yardstick that the looks' text is measured against.
    inline double referenceTextInk (const juce::String& text, const juce::Font& font, int width, int height,
                                    juce::Colour textColour, juce::Colour background)
    {
        auto image = makeCanvas (width, height, background);
        juce::Graphics g (image);
        g.setColour (textColour);
        g.setFont (font);
        g.drawText (text, image.getBounds(), juce::Justification::centred, false);
        return ink (image, background);
    }
}
