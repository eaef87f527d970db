// Button looks, painted through the buttons' own paint path with the hover/press state set on the
// button, as JUCE does when the pointer moves.

#include "LafTestSupport.h"

#include "LookAndFeel/TzCLAF_FlatButton.h"
#include "LookAndFeel/TzCLAF_FlatPushButton.h"
#include "LookAndFeel/TzCLAF_MenuButton2.h"
#include "LookAndFeel/TzCLAF_MidiMuteLearnButton.h"
#include "LookAndFeel/TzCLAF_PatternMidiButton.h"
#include "LookAndFeel/TzCLAF_PowerButton.h"
#include "LookAndFeel/TzCLAF_RndRstButton.h"
#include "LookAndFeel/TzCLAF_UndoRedoButton.h"
#include "LookAndFeel/TzOrvane_CLAF_SeqModeButton.h"

namespace
{
    // Every test in this fixture runs with TzCLAF_Main installed as the default look through
    // laftest::LookTest, so text in the looks below is drawn with the faces that default resolves.
    class ButtonLook : public laftest::LookTest {};

    // Opaque background of every painted image: the expected colours of translucent paint are this
    // colour overlaid with the paint.
    const auto canvas = juce::Colour (0xff000000);

    enum class Pointer { away, over, down };

    // Sets the JUCE button state directly instead of sending mouse events, then paints the whole
    // component through its own paint path into a fresh canvas of the button's size.
    juce::Image paintButton (juce::TextButton& button, Pointer pointer = Pointer::away)
    {
        button.setState (pointer == Pointer::down ? juce::Button::buttonDown
                         : pointer == Pointer::over ? juce::Button::buttonOver
                                                    : juce::Button::buttonNormal);

        auto image = laftest::makeCanvas (button.getWidth(), button.getHeight(), canvas);
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);
        return image;
    }

    // A text button with the given look, detached from it again when it goes.
    struct LookedButton : public juce::TextButton
    {
        // The look is attached by pointer, so it must outlive the button; the tests declare the
        // look before the button so it is destroyed after it.
        LookedButton (juce::LookAndFeel& look, const juce::String& buttonText, int w, int h)
            : juce::TextButton (buttonText)
        {
            setLookAndFeel (&look);
            setSize (w, h);
        }

        // Detaching here means the look is no longer in use by this component when the look itself
        // is destroyed a moment later.
        ~LookedButton() override   { setLookAndFeel (nullptr); }
    };

    // The area is half-open, from getX up to but not including getRight, and is not clipped, so
    // callers pass the image bounds or a rectangle inside them.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }

    // One channel above 120 and the other two below 60: the pure red 0xffff0000 used below passes,
    // and so does it at half strength over the black canvas, which gives 128, 0, 0.
    bool isReddish (juce::Colour c)    { return c.getRed() > 120 && c.getGreen() < 60 && c.getBlue() < 60; }
    bool isGreenish (juce::Colour c)   { return c.getGreen() > 120 && c.getRed() < 60 && c.getBlue() < 60; }
}

//==============================================================================
TEST_F (ButtonLook, FlatFillRoundsOnlyCornersWhoseEdgesAreFree)
{
    using B = juce::Button;
    const auto fill = juce::Colour (0xff3060c0);

    // A connected edge squares both corners along it, so a corner stays rounded only while neither
    // of its two edges is connected; ConnectedOnLeft, for example, squares the top-left and
    // bottom-left corners.
    const struct { int flags; bool roundTL, roundTR, roundBL, roundBR; } cases[] = {
        { 0,                                               true,  true,  true,  true },
        { B::ConnectedOnLeft,                              false, true,  false, true },
        { B::ConnectedOnTop,                               false, false, true,  true },
        { B::ConnectedOnRight | B::ConnectedOnBottom,      true,  false, false, false },
        { B::ConnectedOnLeft | B::ConnectedOnRight | B::ConnectedOnTop | B::ConnectedOnBottom,
                                                           false, false, false, false },
    };

    // A new look and button for each case, so nothing from one case carries into the next.
    for (auto& c : cases)
    {
        TzCLAF_FlatButton look;
        LookedButton button (look, {}, 40, 20);
        button.setColour (juce::TextButton::buttonColourId, fill);
        button.setConnectedEdges (c.flags);

        const auto image = paintButton (button);

        // A corner radius of 4 leaves the pixel diagonally next to the corner mostly empty.
        const struct { int x, y; bool rounded; } corners[] = {
            { 1, 1, c.roundTL }, { 38, 1, c.roundTR }, { 1, 18, c.roundBL }, { 38, 18, c.roundBR } };

        // A rounded corner must differ from the fill by more than 100 in some channel; a square
        // one must match it within pixelIs's default tolerance of 3.
        for (auto corner : corners)
        {
            if (corner.rounded)
                EXPECT_GT (laftest::maxChannelDifference (image.getPixelAt (corner.x, corner.y), fill), 100)
                    << "flags " << c.flags << " corner " << corner.x << ", " << corner.y;
            else
                EXPECT_TRUE (laftest::pixelIs (image, corner.x, corner.y, fill))
                    << "flags " << c.flags << " corner " << corner.x << ", " << corner.y;
        }

        // Whatever the flags, the centre pixel stays the plain fill.
        EXPECT_TRUE (laftest::pixelIs (image, 20, 10, fill));
    }
}

TEST_F (ButtonLook, FlatFillContrastsUnderThePointerAndWhenPressed)
{
    const auto dark = juce::Colour (0xff3060c0);
    const auto light = juce::Colour (0xfff2d58a);
    const auto white = juce::Colours::white, black = juce::Colours::black;

    // The tint depends on the fill: the dark fill is lifted with white at 0.1 under the pointer
    // and 0.2 when down, the light fill is lowered with black by the same amounts, and a disabled
    // button lays its fill over the canvas at half alpha.
    const struct { juce::Colour fill; Pointer pointer; bool enabled; juce::Colour expected; } cases[] = {
        { dark,  Pointer::away, true,  dark },
        { dark,  Pointer::over, true,  dark.overlaidWith (white.withAlpha (0.1f)) },
        { dark,  Pointer::down, true,  dark.overlaidWith (white.withAlpha (0.2f)) },
        { light, Pointer::over, true,  light.overlaidWith (black.withAlpha (0.1f)) },
        { light, Pointer::down, true,  light.overlaidWith (black.withAlpha (0.2f)) },
        { dark,  Pointer::away, false, canvas.overlaidWith (dark.withAlpha (0.5f)) },
    };

    for (auto& c : cases)
    {
        TzCLAF_FlatButton look;
        LookedButton button (look, {}, 40, 20);
        button.setColour (juce::TextButton::buttonColourId, c.fill);
        button.setEnabled (c.enabled);

        // Only the centre pixel is checked; the enum prints as 0, 1 or 2 in its declared order.
        EXPECT_TRUE (laftest::pixelIs (paintButton (button, c.pointer), 20, 10, c.expected))
            << c.fill.toDisplayString (false) << " pointer " << (int) c.pointer;
    }
}

TEST_F (ButtonLook, PushFillShowsTheOnColourWhilePressedAndTintsOnlyUnderThePointer)
{
    const auto off = juce::Colour (0xff303a44);
    const auto on = juce::Colour (0xff25b7c0);
    const auto white = juce::Colours::white;

    // A programmatic press (pointer not over the button) shows the on colour untinted.
    const struct { juce::Button::ButtonState state; juce::Colour expected; } cases[] = {
        { juce::Button::buttonNormal, off },
        { juce::Button::buttonOver,   off.overlaidWith (white.withAlpha (0.1f)) },
    };

    // First half: the button's own paint path, with the state set directly, so over tints the off
    // colour while normal leaves it untouched.
    for (auto& c : cases)
    {
        TzCLAF_FlatPushButton look;
        LookedButton button (look, {}, 40, 20);
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setState (c.state);

        auto image = laftest::makeCanvas (40, 20, canvas);
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);
        EXPECT_TRUE (laftest::pixelIs (image, 20, 10, c.expected));
    }

    // Second half: drawButtonBackground is called directly with explicit over and down flags,
    // bypassing the button's state.
    TzCLAF_FlatPushButton look;
    LookedButton button (look, {}, 40, 20);
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::buttonOnColourId, on);

    // Down without over shows the on colour untinted, down with over darkens it with black at 0.2,
    // and over alone lightens the off colour. The red passed to drawButtonBackground matches none
    // of the expected colours, so the fill comes from the button's colour ids and not from that
    // argument.
    const struct { bool over, down; juce::Colour expected; } drawn[] = {
        { false, true,  on },
        { true,  true,  on.overlaidWith (juce::Colours::black.withAlpha (0.2f)) },
        { true,  false, off.overlaidWith (white.withAlpha (0.1f)) },
        { false, false, off },
    };

    for (auto& d : drawn)
    {
        // The Graphics sits in its own scope so that drawing has finished before the pixel is
        // read.
        auto image = laftest::makeCanvas (40, 20, canvas);
        {
            juce::Graphics g (image);
            look.drawButtonBackground (g, button, juce::Colours::red, d.over, d.down);
        }
        // Streamed bools print as 0 or 1 in a failure message.
        EXPECT_TRUE (laftest::pixelIs (image, 20, 10, d.expected)) << d.over << d.down;
    }
}

TEST (FlatButtonText, HeightFactorByTextThenComponentName)
{
    // Each look keeps its own table: "4" named knobrange gives 0.71 for the flat look and 0.85 for
    // the push look. A text with a rule of its own wins over the name, as "Sync" shows with and
    // without "goct".
    const struct { const char* text; const char* name; float flat, push; } cases[] = {
        { "Sync",    "goct",      0.95f, 0.95f },   // the text is tested first
        { "Sync",    "",          0.95f, 0.95f },
        { "ReStart", "",          0.85f, 0.78f },
        { "ReSync",  "goct",      0.75f, 0.78f },
        { "+1",      "goct",      0.75f, 0.75f },
        { "4",       "knobrange", 0.71f, 0.85f },
        { "P3",      "pattern",   0.85f, 0.85f },
    };

    for (auto& c : cases)
    {
        // A plain TextButton with no look attached: the factor is a static function of the
        // button's text and name alone.
        juce::TextButton button (c.text);
        button.setName (c.name);
        EXPECT_FLOAT_EQ (TzCLAF_FlatButton::textHeightFactor (button), c.flat) << c.text << "/" << c.name;
        EXPECT_FLOAT_EQ (TzCLAF_FlatPushButton::textHeightFactor (button), c.push) << c.text << "/" << c.name;
    }
}

TEST_F (ButtonLook, FlatButtonTextIsDrawnAtTheFactorOfItsArea)
{
    // 60 x 20: the text area is 56 x 18, so "Sync" is 17 high and "P3" 15.
    const struct { const char* text; float fontHeight; } cases[] = { { "Sync", 17.0f }, { "P3", 15.0f } };

    for (auto c : cases)
    {
        TzCLAF_FlatButton look;
        LookedButton button (look, c.text, 60, 20);
        // A transparent fill leaves the text as the only ink in the image.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);

        const auto image = paintButton (button);
        // Reference ink of the same text drawn in a 56 x 18 canvas at the expected height: 18 x
        // 0.95 = 17.1 gives 17 for "Sync", and 18 x 0.85 = 15.3 gives 15 for "P3". Ink totals do
        // not depend on sub-pixel placement, so a 4 % margin is enough.
        const auto reference = laftest::referenceTextInk (c.text, juce::Font ("Robot Medium", c.fontHeight, juce::Font::bold),
                                                          56, 18, juce::Colours::white, canvas);
        EXPECT_NEAR (laftest::ink (image, canvas), reference, reference * 0.04) << c.text;
    }
}

//==============================================================================
TEST_F (ButtonLook, MenuBarArrowsPointTheirWayAndCarryNoText)
{
    // 40 x 40: the arrows fill triangles of the 38 x 38 inner box.
    const auto green = juce::Colour (0xff00ff00);
    const auto red = juce::Colour (0xffff0000);

    // Away from the pointer the arrow is green at alpha 0.9; under the pointer it is full green,
    // and pressed it takes the on colour, red. The canvas points lie outside each triangle,
    // including where the other arrow would be.
    const struct { const char* text; Pointer pointer; std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels; } cases[] = {
        { "<", Pointer::away, { { { 14, 19 }, canvas.overlaidWith (green.withAlpha (0.9f)) },
                                { { 24, 11 }, canvas.overlaidWith (green.withAlpha (0.9f)) },
                                { { 13, 11 }, canvas }, { { 30, 19 }, canvas } } },
        { ">", Pointer::away, { { { 24, 19 }, canvas.overlaidWith (green.withAlpha (0.9f)) },
                                { { 13, 11 }, canvas.overlaidWith (green.withAlpha (0.9f)) },
                                { { 24, 11 }, canvas }, { { 9, 19 }, canvas } } },
        { "<", Pointer::over, { { { 14, 19 }, green } } },
        { ">", Pointer::down, { { { 24, 19 }, red } } },
    };

    for (auto& c : cases)
    {
        TzCLAF_MenuButton2 look;
        LookedButton button (look, c.text, 40, 40);
        // Transparent fill, so only the arrow reaches the canvas.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::textColourOffId, green);
        button.setColour (juce::TextButton::textColourOnId, red);

        const auto image = paintButton (button, c.pointer);

        for (auto& [p, colour] : c.pixels)
            EXPECT_TRUE (laftest::pixelIs (image, p.x, p.y, colour)) << c.text << " at " << p.toString();
    }
}

// The off and on colours are set to green and red only to show that neither reaches the caption.
TEST_F (ButtonLook, MenuBarCaptionIsLightGreyEvenWhilePressed)
{
    TzCLAF_MenuButton2 look;
    LookedButton button (look, "Menu", 80, 30);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0000));

    // The same button is painted away from the pointer and pressed, so the state change alone must
    // not colour the caption.
    for (auto pointer : { Pointer::away, Pointer::down })
    {
        const auto image = paintButton (button, pointer);

        // A pixel counts as coloured when its channels spread by more than 2, so any trace of
        // green or red fails; solid pixels have a red channel within 2 of 0xdd, a grey at that
        // level.
        const auto coloured = countPixels (image, image.getBounds(), [] (juce::Colour c)
                                           { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue())
                                                    - juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) > 2; });
        const auto solid = countPixels (image, image.getBounds(), [] (juce::Colour c)
                                        { return std::abs ((int) c.getRed() - 0xdd) <= 2; });
        EXPECT_EQ (coloured, 0);
        EXPECT_GT (solid, 20);
        // No pixel is brighter than 0xe0 in red, so the grey caption is never drawn lighter than
        // its own level.
        EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getRed() > 0xe0; }), 0);
    }
}

TEST_F (ButtonLook, ShadedShapeFollowsTheWidthOnly)
{
    TzCLAF_MidiMuteLearnButton look;
    LookedButton button (look, {}, 60, 20);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff6080a0));

    // The first paint builds the shape at 60 x 20; its image is not needed.
    paintButton (button);

    // Taller but as wide: the 20-high shape is kept.
    button.setSize (60, 30);
    // After a height-only change the shape keeps its 20-pixel height: the pixel at row 25 stays
    // bare canvas while the area above it is painted.
    auto image = paintButton (button);
    EXPECT_TRUE (laftest::pixelIs (image, 30, 25, canvas));
    EXPECT_GT (laftest::inkIn (image, { 10, 5, 40, 10 }, canvas), 100.0);

    // A new width rebuilds it at the full height, lighter at the top than at the bottom.
    button.setSize (61, 30);
    // A new width rebuilds the shape at the full 30 height: row 25 is now painted, and row 4 is at
    // least 0.06 brighter than row 25.
    image = paintButton (button);
    EXPECT_GT (laftest::maxChannelDifference (image.getPixelAt (30, 25), canvas), 40);
    EXPECT_GT (image.getPixelAt (30, 4).getBrightness(), image.getPixelAt (30, 25).getBrightness() + 0.06f);
}

//==============================================================================
namespace
{
    // Each call builds its own look and button, so the two icons come from independent looks. The
    // icon is chosen by the component ID; the text is never drawn.
    juce::Image paintUndoRedo (const juce::String& componentId, Pointer pointer = Pointer::away)
    {
        TzCLAF_UndoRedoButton look;
        LookedButton button (look, "ignored text", 60, 40);
        button.setComponentID (componentId);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0000));
        return paintButton (button, pointer);
    }

    // Compares a with b flipped left to right, summing each pixel's largest channel difference
    // scaled to 0..1. Both images must be the same size, since a's dimensions index b; identical
    // mirror images give 0.
    double mirroredDifference (const juce::Image& a, const juce::Image& b)
    {
        double diff = 0.0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                diff += laftest::maxChannelDifference (a.getPixelAt (x, y), b.getPixelAt (a.getWidth() - 1 - x, y)) / 255.0;
        return diff;
    }
}

TEST_F (ButtonLook, UndoIconIsTheRedoIconMirrored)
{
    const auto redo = paintUndoRedo ("redo");
    const auto undo = paintUndoRedo ("undo");
    const auto iconInk = laftest::ink (redo, canvas);

    // ASSERT stops the test if redo drew almost nothing, since the ratio checks below would then
    // pass with no icon at all.
    ASSERT_GT (iconInk, 200.0);
    // Undo must match the mirrored redo within 2 % of the icon's ink. Redo against its own mirror
    // must differ by more than 30 %, otherwise the mirror check could not tell the two icons
    // apart.
    EXPECT_LT (mirroredDifference (redo, undo), iconInk * 0.02);
    EXPECT_GT (mirroredDifference (redo, redo), iconInk * 0.3) << "the icon is not symmetric";

    // Only the id "undo" mirrors; the text is never drawn.
    for (auto id : { "", "Undo", "preset_next" })
        EXPECT_EQ (laftest::maxChannelDifference (paintUndoRedo (id).getPixelAt (10, 20), redo.getPixelAt (10, 20)), 0) << id;

    // Fitted inside the area trimmed by 6 horizontally and 7 vertically.
    EXPECT_EQ (laftest::ink (redo, canvas), laftest::inkIn (redo, { 6, 7, 48, 26 }, canvas));
}

TEST_F (ButtonLook, UndoIconTakesTheOnColourWhilePressed)
{
    const auto pressed = paintUndoRedo ("undo", Pointer::down);
    // Pressed, the icon shows more than 100 reddish pixels and none with all three channels above
    // 200, so no trace of the white off colour remains.
    EXPECT_GT (countPixels (pressed, pressed.getBounds(), isReddish), 100);
    EXPECT_EQ (countPixels (pressed, pressed.getBounds(), [] (juce::Colour c)
                            { return juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) > 200; }), 0);
}

//==============================================================================
TEST_F (ButtonLook, PatternMidiToggleLightsTheActiveHalf)
{
    const auto dim = juce::Colour (0xff203040);
    const auto lit = juce::Colour (0xff25b7c0);

    for (auto on : { false, true })
    {
        TzCLAF_PatternMidiButton look;
        LookedButton button (look, {}, 60, 40);
        button.setColour (juce::TextButton::buttonColourId, dim);
        button.setColour (juce::TextButton::buttonOnColourId, lit);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0000));   // on the lit half
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00));  // on the other half
        // The toggle state is set without notification; the look reads it when painting.
        button.setToggleState (on, juce::dontSendNotification);

        const auto image = paintButton (button);

        // Upper half (1, 1, 58, 18): "PTTRN", lit while off; lower half (1, 19, 58, 20): "MIDI".
        const auto upperFill = on ? dim : lit;
        const auto lowerFill = on ? lit : dim;
        // Pixels at x = 2 and 57 sit just inside the 1-pixel inset on each side, at the middle of
        // each half.
        EXPECT_TRUE (laftest::pixelIs (image, 2, 10, upperFill)) << on;
        EXPECT_TRUE (laftest::pixelIs (image, 57, 10, upperFill)) << on;
        EXPECT_TRUE (laftest::pixelIs (image, 2, 30, lowerFill)) << on;
        EXPECT_TRUE (laftest::pixelIs (image, 57, 30, lowerFill)) << on;
        // The lower half spans rows 19 to 38, so row 39 stays bare canvas.
        EXPECT_TRUE (laftest::pixelIs (image, 30, 39, canvas)) << on;

        // Text in the lit half takes the on colour (red), the other half the off colour (green),
        // and neither colour appears in the wrong half.
        const juce::Rectangle<int> upper (1, 1, 58, 18), lower (1, 19, 58, 20);
        const auto upperText = on ? isGreenish : isReddish;
        const auto lowerText = on ? isReddish : isGreenish;
        EXPECT_GT (countPixels (image, upper, upperText), 15) << on;
        EXPECT_GT (countPixels (image, lower, lowerText), 15) << on;
        EXPECT_EQ (countPixels (image, upper, lowerText), 0) << on;
        EXPECT_EQ (countPixels (image, lower, upperText), 0) << on;
    }
}

TEST_F (ButtonLook, PowerSymbolOfFortyPixels)
{
    const auto onColour = juce::Colour (0xff00ff00);
    const auto offColour = juce::Colour (0xff406080);

    // Ring in the square (2, 2, 36, 36) with a hole of 0.69, open at the top; stem x 17..23, y 0..22.
    const struct { int x, y; bool filled; } symbol[] = {
        { 4, 20, true }, { 2, 20, true }, { 9, 20, false }, { 35, 20, true }, { 20, 36, true }, { 20, 38, false },
        { 8, 10, true }, { 13, 5, false }, { 27, 5, false },
        { 17, 8, true }, { 19, 15, true }, { 22, 8, true }, { 16, 10, false }, { 23, 10, false }, { 20, 25, false },
    };

    // On away from the pointer, off away from the pointer, and on under the pointer, so the hover
    // frame is checked on an on switch.
    const struct { bool on; Pointer pointer; } cases[] = { { true, Pointer::away }, { false, Pointer::away }, { true, Pointer::over } };

    for (auto c : cases)
    {
        TzCLAF_PowerButton look;
        LookedButton button (look, "text is not drawn", 40, 40);
        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        button.setColour (juce::TextButton::buttonColourId, offColour);
        button.setToggleState (c.on, juce::dontSendNotification);

        const auto image = paintButton (button, c.pointer);

        // Filled pixels take the on colour when toggled on and the off colour otherwise, within a
        // tolerance of 8; unfilled pixels stay canvas.
        for (auto p : symbol)
            EXPECT_TRUE (laftest::pixelIs (image, p.x, p.y, p.filled ? (c.on ? onColour : offColour) : canvas, 8))
                << (c.on ? "on " : "off ") << p.x << ", " << p.y;

        // The hover frame uses the off colour, darkened, even on an "on" switch.
        const auto frame = c.pointer == Pointer::over ? offColour.darker (0.1f) : canvas;
        // The frame shows only under the pointer, on the left edge at row 20 and the bottom edge
        // at column 20.
        EXPECT_TRUE (laftest::pixelIs (image, 0, 20, frame));
        EXPECT_TRUE (laftest::pixelIs (image, 20, 39, c.pointer == Pointer::over ? frame : canvas));
    }
}

TEST_F (ButtonLook, RandomiseResetButtonOutlineFirmsUpAndFillsWhenPressed)
{
    const auto on = juce::Colour (0xff25b7c0);

    // Away from the pointer, only an outline in the on colour at 0.3 over an empty inside; under
    // the pointer the outline firms up to 0.9; pressed, both the outline and the inside are the
    // full on colour.
    const struct { Pointer pointer; juce::Colour inside, outline; } cases[] = {
        { Pointer::away, canvas, canvas.overlaidWith (on.withAlpha (0.3f)) },
        { Pointer::over, canvas, canvas.overlaidWith (on.withAlpha (0.9f)) },
        { Pointer::down, on,     on },
    };

    for (auto& c : cases)
    {
        TzCLAF_RndRstButton look;
        LookedButton button (look, "R", 20, 20);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        // The letter uses the on colour at 0.7 when not pressed and a near-black when pressed, so
        // it contrasts with whichever inside it sits on.
        button.setColour (juce::TextButton::textColourOffId, on.withAlpha (0.7f));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0a0a0a));

        const auto image = paintButton (button, c.pointer);
        // (2, 2) is inside, (1, 10) on the outline one pixel in, and column 0 stays untouched.
        EXPECT_TRUE (laftest::pixelIs (image, 2, 2, c.inside)) << (int) c.pointer;
        EXPECT_TRUE (laftest::pixelIs (image, 1, 10, c.outline)) << (int) c.pointer;
        EXPECT_TRUE (laftest::pixelIs (image, 0, 10, canvas)) << (int) c.pointer;
        // The letter must differ from whatever the inside is, canvas or on colour, by more than 10
        // in ink.
        EXPECT_GT (laftest::inkIn (image, { 3, 3, 14, 14 }, c.inside), 10.0) << "the letter";
    }
}

//==============================================================================
TEST_F (ButtonLook, SequenceTypeSlotIsLitBetweenTwoBarsOnlyWhenOn)
{
    const auto panelBase = juce::Colour (0xff0a0a0a);
    const auto hexa = juce::Colour (0xff25b7c0);
    const auto onColour = hexa.withAlpha (0.5f);
    // The lit slot's interior is the panel base washed with the half-alpha on colour at a further
    // 0.08.
    const auto wash = panelBase.overlaidWith (onColour.withAlpha (0.08f));

    // The slot comes back as a unique_ptr, so a temporary built inside a paintSlot call lives
    // until that statement ends; the look is shared by reference across all slots. Connected edges
    // 15 sets all four JUCE ConnectedOn flags (1, 2, 4 and 8).
    auto makeSlot = [&] (TzOrvane_CLAF_SeqModeButton& look, const char* text, bool on)
    {
        auto slot = std::make_unique<LookedButton> (look, text, 95, 40);
        slot->setConnectedEdges (15);
        slot->setColour (juce::TextButton::buttonOnColourId, onColour);
        slot->setColour (juce::TextButton::buttonColourId, hexa.withAlpha (0.0f));
        slot->setColour (juce::TextButton::textColourOnId, hexa.brighter (0.15f));
        slot->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff363636));
        slot->setToggleState (on, juce::dontSendNotification);
        return slot;
    };

    // Paints over the panel base rather than the black canvas, and only with over or normal
    // states.
    auto paintSlot = [&] (juce::TextButton& slot, Pointer pointer)
    {
        slot.setState (pointer == Pointer::over ? juce::Button::buttonOver : juce::Button::buttonNormal);
        auto image = laftest::makeCanvas (95, 40, panelBase);
        juce::Graphics g (image);
        slot.paintEntireComponent (g, false);
        return image;
    };

    TzOrvane_CLAF_SeqModeButton look;

    const auto lit = paintSlot (*makeSlot (look, "HEXA", true), Pointer::away);
    EXPECT_TRUE (laftest::pixelIs (lit, 3, 3, wash));
    // The outermost columns 0 and 94 carry bars in the on colour laid over the wash; column 1 is
    // already the plain wash.
    EXPECT_TRUE (laftest::pixelIs (lit, 0, 20, wash.overlaidWith (onColour)));
    EXPECT_TRUE (laftest::pixelIs (lit, 94, 20, wash.overlaidWith (onColour)));
    EXPECT_TRUE (laftest::pixelIs (lit, 1, 20, wash));
    // The top and bottom rows stay untouched panel base.
    EXPECT_TRUE (laftest::pixelIs (lit, 10, 0, panelBase));
    EXPECT_TRUE (laftest::pixelIs (lit, 10, 39, panelBase));

    const auto unlit = paintSlot (*makeSlot (look, "----", false), Pointer::away);
    // Unlit, the slot draws neither wash nor bars.
    EXPECT_TRUE (laftest::pixelIs (unlit, 3, 3, panelBase));
    EXPECT_TRUE (laftest::pixelIs (unlit, 0, 20, panelBase));

    // The unlit text brightens under the pointer; the lit text keeps its colour.
    auto brightest = [] (const juce::Image& image)
    {
        float b = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                b = juce::jmax (b, image.getPixelAt (x, y).getBrightness());
        return b;
    };

    const auto hovered = paintSlot (*makeSlot (look, "----", false), Pointer::over);
    // Unlit, the brightest pixel matches the off text colour; hovered, the same colour brightened
    // by 0.7.
    EXPECT_NEAR (brightest (unlit), juce::Colour (0xff363636).getBrightness(), 0.02f);
    EXPECT_NEAR (brightest (hovered), juce::Colour (0xff363636).brighter (0.7f).getBrightness(), 0.02f);

    const auto litHovered = paintSlot (*makeSlot (look, "HEXA", true), Pointer::over);
    // Lit, hovering leaves the brightest pixel within 0.01.
    EXPECT_NEAR (brightest (litHovered), brightest (lit), 0.01f);
}
