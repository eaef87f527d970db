// The base look (bubble, lasso, slider popup font) and the editor's default look: tooltips,
// alert windows and plain text buttons.

#include "LafTestSupport.h"

namespace
{
    // Tests the look-and-feel in two ways: some tests call its sizing and font methods directly
    // and compare the results with expected numbers, and others paint onto a small canvas and read
    // pixels back. BaseLook covers the bubble, the lasso and the slider popup font. MainLook
    // covers tooltips, alert faces and plain text buttons. AlertButtons tests the static
    // button-to-key mapping without a fixture. Drawing tests start from a canvas of a known colour
    // and let the Graphics end before pixels are read. Text is judged by comparing the ink it
    // leaves with a reference rendering in the same font, not by exact pixels.
    class BaseLook : public laftest::LookTest {};
    class MainLook : public laftest::LookTest {};

    // The bubble has no content of its own, so drawBubble is tested only on the bubble's two
    // colours and the tip and body passed to it. Both overrides must exist because they are pure
    // virtual in BubbleComponent.
    struct TestBubble : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override   { w = h = 0; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    // Opaque black backdrop. The untouched-pixel checks and the ink measurements compare against
    // it, so every colour the tests expect to see must differ from it.
    const auto canvasColour = juce::Colour (0xff000000);
}

//==============================================================================
TEST_F (BaseLook, SliderPopupFontIsAQuarterOfTheSliderHeightAndAtLeastTen)
{
    // The font is a quarter of the slider height with a floor of 10. For example, 40 gives exactly
    // 10, 22 would give 5.5 and is raised to 10, and 100 gives 25.
    const struct { int sliderHeight; float fontHeight; } cases[] = { { 40, 10.0f }, { 22, 10.0f }, { 100, 25.0f } };

    for (auto c : cases)
    {
        juce::Slider slider;
        slider.setSize (100, c.sliderHeight);
        const auto font = defaultLook.look.getSliderPopupFont (slider);

        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight);
        EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
        EXPECT_TRUE (font.isBold());
    }
}

TEST_F (BaseLook, BubbleHasAlmostSquareCornersAndAnArrowToTheTip)
{
    TestBubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff3050a0));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffffffff));

    auto image = laftest::makeCanvas (100, 70, canvasColour);
    {
        juce::Graphics g (image);
        // The body spans y 10 to 40 and the tip sits at 50,62, centred and 22 pixels below the
        // body. The arrow therefore has to cross that gap.
        defaultLook.look.drawBubble (g, bubble, { 50.0f, 62.0f }, { 10.0f, 10.0f, 80.0f, 30.0f });
    }

    // One pixel in from the body's corner is already inside the fill (the outline's curve only
    // grazes it): the corner radius is 1, where JUCE's stock look would leave that pixel in the
    // outline of a 5-pixel rounding.
    EXPECT_TRUE (laftest::pixelIs (image, 11, 11, juce::Colour (0xff3050a0), 16));
    // The same one-pixel-in check at the bottom-right corner (90,40), with the same tolerance of
    // 16.
    EXPECT_TRUE (laftest::pixelIs (image, 88, 38, juce::Colour (0xff3050a0), 16));
    // The body's centre must match exactly, with no tolerance, so the fill is opaque and has no
    // shading.
    EXPECT_TRUE (laftest::pixelIs (image, 50, 25, juce::Colour (0xff3050a0)));

    // The arrow reaches down towards the tip and nowhere else below the body.
    EXPECT_GT (laftest::inkIn (image, { 45, 45, 10, 14 }, canvasColour), 3.0);
    // The strips either side of the tip below the body must stay pure canvas, which shows the
    // arrow is narrow.
    EXPECT_EQ (laftest::inkIn (image, { 10, 44, 30, 20 }, canvasColour), 0.0);
    EXPECT_EQ (laftest::inkIn (image, { 60, 44, 30, 20 }, canvasColour), 0.0);
}

TEST_F (BaseLook, LassoIsFilledWithAOnePixelOutline)
{
    // A plain Component carries the lasso colour IDs here, so drawing the lasso needs no real
    // lasso selection.
    juce::Component lasso;
    lasso.setSize (50, 30);
    lasso.setColour (juce::LassoComponent<int>::lassoFillColourId, juce::Colour (0x8000ff00));
    lasso.setColour (juce::LassoComponent<int>::lassoOutlineColourId, juce::Colour (0xffff0000));

    auto image = laftest::makeCanvas (50, 30, canvasColour);
    {
        juce::Graphics g (image);
        defaultLook.look.drawLasso (g, lasso);
    }

    // The fill is half transparent, so the expected inside pixel is the green composited over
    // black, not the raw fill colour.
    const auto fill = laftest::over (canvasColour, juce::Colour (0x8000ff00));
    // The pixels on the top-left corner, the right edge and the bottom edge are the opaque outline
    // colour, while 1,1 is already fill. The outline is therefore exactly one pixel wide and lies
    // inside the bounds.
    EXPECT_TRUE (laftest::pixelIs (image, 0, 0, juce::Colour (0xffff0000)));
    EXPECT_TRUE (laftest::pixelIs (image, 49, 15, juce::Colour (0xffff0000)));
    EXPECT_TRUE (laftest::pixelIs (image, 25, 29, juce::Colour (0xffff0000)));
    EXPECT_TRUE (laftest::pixelIs (image, 1, 1, fill));
    EXPECT_TRUE (laftest::pixelIs (image, 25, 15, fill));
}

//==============================================================================
TEST_F (MainLook, TooltipOpensAwayFromTheNearerScreenEdges)
{
    // In each case the box flips to the left of the mouse once the mouse is past the horizontal
    // middle of the parent, and flips above it once past the vertical middle.
    const struct
    {
        juce::Rectangle<int> parent;
        juce::Point<int> mouse;
        bool left, above;
    } cases[] = {
        { { 0, 0, 1000, 800 }, { 700, 600 }, true,  true },   // right half, lower half
        { { 0, 0, 1000, 800 }, { 100, 100 }, false, false },
        { { 0, 0, 1000, 800 }, { 700, 100 }, true,  false },
        { { 0, 0, 1000, 800 }, { 100, 600 }, false, true },
        { { 0, 0, 1000, 800 }, { 500, 400 }, false, false },  // exactly on the centre counts as the near side
    };

    for (auto& c : cases)
    {
        const auto box = defaultLook.look.getTooltipBounds ("Global transpose", c.mouse, c.parent);
        const auto w = box.getWidth();
        const auto h = box.getHeight();

        // These lower bounds only rule out an empty box, so that the offset checks below mean
        // something.
        EXPECT_GT (w, 14);
        EXPECT_GT (h, 6);
        // The offsets are asymmetric. Opening to the right leaves 24 pixels from the pointer and
        // opening to the left only 12, while above and below both use 6. For example, with the
        // mouse at 700,600 the box is at x = 700 - w - 12 and y = 600 - h - 6.
        EXPECT_EQ (box.getX(), c.left ? c.mouse.x - w - 12 : c.mouse.x + 24) << c.mouse.toString();
        EXPECT_EQ (box.getY(), c.above ? c.mouse.y - h - 6 : c.mouse.y + 6) << c.mouse.toString();
    }
}

TEST_F (MainLook, TooltipIsKeptInsideASmallParentArea)
{
    const juce::Rectangle<int> parent (0, 0, 120, 100);
    // A mouse at x 50 is in the left half, so the box would start at 74. A long text would overrun
    // the right edge at 120, so the box is pushed back until its right edge meets the parent's.
    const auto box = defaultLook.look.getTooltipBounds ("A rather long tooltip text", { 50, 50 }, parent);

    EXPECT_TRUE (parent.contains (box)) << box.toString();
    EXPECT_EQ (box.getRight(), parent.getRight());
}

TEST_F (MainLook, TooltipIsAFilledBoxWithASquareOutline)
{
    auto& look = defaultLook.look;
    // The colours are set on the look itself, because drawTooltip receives only the graphics, the
    // text and a size, with no component to read colours from.
    look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff202020));
    look.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xffff0000));
    look.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffffffff));

    auto image = laftest::makeCanvas (120, 30, canvasColour);
    {
        juce::Graphics g (image);
        look.drawTooltip (g, "Swing", 120, 30);
    }

    // Square corners: the corner pixel itself is outline.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (119, 0), juce::Point<int> (0, 29), juce::Point<int> (119, 29),
                    juce::Point<int> (60, 0), juce::Point<int> (0, 15) })
        EXPECT_TRUE (laftest::pixelIs (image, p.x, p.y, juce::Colour (0xffff0000)));

    // One pixel in from the corner is already background, so the outline is one pixel wide. The
    // ink check in the middle band shows that the text is drawn over the background.
    EXPECT_TRUE (laftest::pixelIs (image, 1, 1, juce::Colour (0xff202020)));
    EXPECT_TRUE (laftest::pixelIs (image, 5, 15, juce::Colour (0xff202020)));
    EXPECT_GT (laftest::inkIn (image, { 30, 5, 60, 20 }, juce::Colour (0xff202020)), 20.0);
}

//==============================================================================
TEST (AlertButtons, KeysFollowTheButtonCount)
{
    using Key = juce::KeyPress;
    // A default KeyPress stands for "no key". The expected entries use it wherever a button gets
    // fewer than two shortcuts.
    const Key escape (Key::escapeKey), ret (Key::returnKey), none;
    const auto letter = [] (char c) { return Key ((int) c, 0, 0); };

    // What the cases expect: one button gets escape and return. With two buttons, the first
    // returns 1 with return plus its initial and the second returns 0 with escape plus its
    // initial. With three, the results run 1, 2, 0 and the last gets escape only. In the "skip"
    // case and in the second S-button of Save/Skip, no letter key is expected.
    const struct
    {
        int numButtons;
        const char* texts[3];
        std::vector<TzCLAF_Main::AlertButton> expected;
    } cases[] = {
        { 1, { "OK", "", "" },            { { "OK", 0, escape, ret } } },
        { 2, { "Yes", "No", "" },         { { "Yes", 1, ret, letter ('y') }, { "No", 0, escape, letter ('n') } } },
        { 2, { "Save", "skip", "" },      { { "Save", 1, ret, letter ('s') }, { "skip", 0, escape, none } } },
        { 3, { "Save", "Skip", "Cancel" },{ { "Save", 1, letter ('s'), none }, { "Skip", 2, none, none }, { "Cancel", 0, escape, none } } },
        { 3, { "Yes", "No", "Cancel" },   { { "Yes", 1, letter ('y'), none }, { "No", 2, letter ('n'), none }, { "Cancel", 0, escape, none } } },
    };

    for (auto& c : cases)
    {
        const auto buttons = TzCLAF_Main::alertButtonsFor (c.texts[0], c.texts[1], c.texts[2], c.numButtons);
        // ASSERT stops the whole test on a size mismatch, so expected[i] below never goes out of
        // range.
        ASSERT_EQ (buttons.size(), c.expected.size()) << c.texts[0];

        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const auto& b = buttons[i];
            const auto& e = c.expected[i];
            EXPECT_EQ (b.text, e.text);
            EXPECT_EQ (b.result, e.result) << b.text;

            // The order of the two keys does not matter to the window.
            const auto sameKeys = (b.key1 == e.key1 && b.key2 == e.key2) || (b.key1 == e.key2 && b.key2 == e.key1);
            EXPECT_TRUE (sameKeys) << b.text << ": " << b.key1.getTextDescription() << " / " << b.key2.getTextDescription();
        }
    }
}

namespace
{
    // Paints one alert face at 400x200, with the title laid out 280 pixels wide into a text area
    // of 360x100 at 20,40. Only the icon type changes between calls, so any two results differ
    // only by the icon's effect.
    juce::Image paintAlert (TzCLAF_Main& look, juce::MessageBoxIconType iconType)
    {
        TzCLAF_Main::AlertFace face;
        face.bounds = { 0, 0, 400, 200 };
        face.background = juce::Colour (0xff006a6c);
        face.text = juce::Colours::white;
        face.iconType = iconType;

        juce::AttributedString text;
        text.setJustification (juce::Justification::topLeft);
        text.append ("Preset folder not found", juce::Font ("Robot Medium", 19.6f, juce::Font::bold), juce::Colours::white);
        juce::TextLayout layout;
        layout.createLayout (text, 280.0f);

        auto image = laftest::makeCanvas (400, 200, juce::Colours::black);
        juce::Graphics g (image);
        look.paintAlertFace (g, face, { 20, 40, 360, 100 }, layout);
        return image;
    }

    // Scans the image column by column, top to bottom within each column, and returns the x of the
    // first pixel whose channels all exceed 200, which is the leftmost part of the white text. It
    // returns -1 if there is none.
    int firstWhitishColumn (const juce::Image& image)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
            {
                const auto c = image.getPixelAt (x, y);
                if (juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) > 200)
                    return x;
            }

        return -1;
    }
}

TEST_F (MainLook, WarningAlertShowsACutOutTriangleAndMovesTheTextRight)
{
    const auto plain = paintAlert (defaultLook.look, juce::MessageBoxIconType::NoIcon);
    const auto warning = paintAlert (defaultLook.look, juce::MessageBoxIconType::WarningIcon);

    const auto background = juce::Colour (0xff006a6c);
    const auto sheen = juce::Colours::white.withAlpha (0.07f);
    const auto iconTint = juce::Colour (0x55ff5555);

    // Inside the triangle, away from the "!": background, red tint, then the sheen on top.
    EXPECT_TRUE (laftest::pixelIs (warning, 20, 100, background.overlaidWith (iconTint).overlaidWith (sheen)));
    // The same point painted without an icon shows the sheen alone, so the difference from the
    // warning image is the red tint only.
    EXPECT_TRUE (laftest::pixelIs (plain, 20, 100, background.overlaidWith (sheen)));

    // Beside the triangle's slanted right edge there is no tint.
    EXPECT_TRUE (laftest::pixelIs (warning, 110, 20, background.overlaidWith (sheen)));

    // The "!" is cut out of the triangle: its stroke down the icon's centre line shows the plain
    // background.
    int cutOut = 0;
    // Scans 15 pixels of row 45 across the icon's centre. Finding at least three pixels within 3
    // of the untinted colour shows the "!" is cut out of the tint rather than painted on top of
    // it.
    for (int x = 45; x < 60; ++x)
        if (laftest::maxChannelDifference (warning.getPixelAt (x, 45), background.overlaidWith (sheen)) <= 3)
            ++cutOut;
    EXPECT_GE (cutOut, 3);

    // The sheen runs from 0.55 of the width along the top to 0.1 of it along the bottom (220
    // and 40 pixels here); there is no outline anywhere.
    const struct { int x, y; bool sheened; } edges[] = {
        { 200, 0, true }, { 225, 0, false }, { 35, 199, true }, { 45, 199, false },
        { 399, 100, false }, { 395, 195, false }, { 0, 100, true },
    };
    // Pixels on all four edges show only background or sheen, which rules out an outline. The
    // pairs around x 220 at the top and x 40 at the bottom bracket the sheen's slanted edge.
    for (auto e : edges)
        EXPECT_TRUE (laftest::pixelIs (plain, e.x, e.y, e.sheened ? background.overlaidWith (sheen) : background))
            << e.x << ", " << e.y;

    // Without an icon the text starts no further left than the text area's edge at 20. With the
    // warning icon it starts exactly 80 pixels further right.
    const auto plainStart = firstWhitishColumn (plain);
    ASSERT_GE (plainStart, 20);
    EXPECT_EQ (firstWhitishColumn (warning), plainStart + 80);
}

TEST_F (MainLook, AlertFontsAndButtonHeight)
{
    auto& look = defaultLook.look;
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 257);

    // The three alert fonts share the typeface and the bold style and differ only in height.
    const struct { juce::Font font; float height; } fonts[] = {
        { look.getAlertWindowTitleFont(), 11.2f },
        { look.getAlertWindowMessageFont(), 19.6f },
        { look.getAlertWindowFont(), 14.0f },
    };

    for (auto& f : fonts)
    {
        EXPECT_FLOAT_EQ (f.font.getHeight(), f.height);
        EXPECT_EQ (f.font.getTypefaceName(), "Robot Medium");
        EXPECT_TRUE (f.font.isBold());
    }
}

//==============================================================================
TEST_F (MainLook, PlainTextButtonFillIgnoresHoverAndPress)
{
    // Only the button's own colours are set. The colour argument passed to drawButtonBackground is
    // red and must never appear, so the fill comes from the button's colour IDs.
    juce::TextButton button ("OK");
    button.setSize (80, 30);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff112233));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff445566));

    // All eight combinations of toggle, hover and press are tried, and only the toggle changes the
    // fill. Corners 0,0 and 79,29 being fully filled show there is no rounding and no outline.
    for (auto toggled : { false, true })
        for (auto over : { false, true })
            for (auto down : { false, true })
            {
                button.setToggleState (toggled, juce::dontSendNotification);
                auto image = laftest::makeCanvas (80, 30, canvasColour);
                {
                    juce::Graphics g (image);
                    defaultLook.look.drawButtonBackground (g, button, juce::Colours::red, over, down);
                }

                const auto expected = juce::Colour (toggled ? 0xff445566 : 0xff112233);
                EXPECT_TRUE (laftest::pixelIs (image, 0, 0, expected));
                EXPECT_TRUE (laftest::pixelIs (image, 40, 15, expected));
                EXPECT_TRUE (laftest::pixelIs (image, 79, 29, expected));
            }
}

TEST_F (MainLook, PlainTextButtonTextTakesTheLooksColourAndEightTenthsOfTheHeight)
{
    auto& look = defaultLook.look;
    // The look and the button carry different text colours. The button's are red, so any red in
    // the output would mean the button's colour was used instead of the look's.
    look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00));
    look.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0000ff));

    juce::TextButton button ("OK");
    button.setSize (200, 30);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0000));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0000));

    for (auto toggled : { false, true })
    {
        button.setToggleState (toggled, juce::dontSendNotification);
        auto image = laftest::makeCanvas (200, 30, canvasColour);
        {
            juce::Graphics g (image);
            look.drawButtonText (g, button, false, false);
        }

        // On a black canvas the text may only light the channel of the look's colour.
        int lit = 0, stray = 0;
        // A pixel counts as lit when the expected channel is above 100. It counts as stray when
        // either other channel is above zero, including any red from the button's own colours.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const auto own = toggled ? c.getBlue() : c.getGreen();
                const auto others = c.getRed() + (toggled ? c.getGreen() : c.getBlue());
                lit += own > 100 ? 1 : 0;
                stray += others > 0 ? 1 : 0;
            }
        EXPECT_GT (lit, 30);
        EXPECT_EQ (stray, 0);

        const auto expected = juce::Colour (toggled ? 0xff0000ff : 0xff00ff00);
        // Height 30 gives a 24-pixel font.
        const auto reference = laftest::referenceTextInk ("OK", juce::Font ("Robot Medium", 24.0f, juce::Font::bold),
                                                          200, 30, expected, canvasColour);
        // The ink must be within 4 per cent of a reference drawn in the same colour at 24 pixels,
        // which is 0.8 of the height of 30.
        EXPECT_NEAR (laftest::ink (image, canvasColour), reference, reference * 0.04);
    }
}
