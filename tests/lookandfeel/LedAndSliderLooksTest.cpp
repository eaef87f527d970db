// Position LED, step number, knob, hexa bar, number box and the invisible control slider.

#include "LafTestSupport.h"

#include "LookAndFeel/TzCLAF_CircleLed.h"
#include "LookAndFeel/TzCLAF_CtrlSlider.h"
#include "LookAndFeel/TzCLAF_HexaKnob.h"
#include "LookAndFeel/TzCLAF_HexaSlider.h"
#include "LookAndFeel/TzCLAF_NumbBoxSlider.h"
#include "LookAndFeel/TzCLAF_StepNumbLabel.h"

namespace
{
    // The four fixtures each install the default look through laftest::LookTest; they differ only
    // in how the results are grouped.
    class LedLook : public laftest::LookTest {};
    class KnobLook : public laftest::LookTest {};
    class BarLook : public laftest::LookTest {};
    class NumberBoxLook : public laftest::LookTest {};

    const auto canvas = juce::Colour (0xff000000);
    // Accent colour used as the LED, knob and bar fill in the tests below.
    const auto accent = juce::Colour (0xff25b7c0);

    // Calls drawLabel directly rather than through the label's paint path, so the label never
    // needs the look attached; any look with drawLabel (Graphics&, Label&) fits.
    template <typename Look>
    juce::Image paintLabel (Look& look, juce::Label& label)
    {
        auto image = laftest::makeCanvas (label.getWidth(), label.getHeight(), canvas);
        juce::Graphics g (image);
        look.drawLabel (g, label);
        return image;
    }
}

//==============================================================================
TEST_F (LedLook, HundredPixelLedHasRingOfThicknessSixAndNumberInTheCorner)
{
    TzCLAF_CircleLed look;
    juce::Label led;
    led.setSize (100, 100);
    led.setText ("7", juce::dontSendNotification);
    led.setColour (juce::Label::backgroundColourId, accent);
    led.setColour (juce::Label::textColourId, juce::Colours::white);

    const auto image = paintLabel (look, led);

    // The ring and number areas are read after painting, because the look updates them when it
    // draws (see GeometryFollowsTheWidthOnly).
    EXPECT_EQ (look.getRingArea(), juce::Rectangle<int> (8, 8, 84, 84));
    EXPECT_EQ (look.getNumberArea(), juce::Rectangle<int> (70, 75, 30, 25));

    // The ring's outer edge is at radius 42 around (50, 50), and it is 6 thick: rows 5 to 10
    // above the centre, columns 5 to 10 left of it.
    const struct { int x, y; bool lit; } ring[] = {
        { 50, 4, false }, { 50, 5, true }, { 50, 10, true }, { 50, 11, false },
        { 4, 50, false }, { 5, 50, true }, { 10, 50, true }, { 11, 50, false },
        { 50, 94, true }, { 50, 89, true }, { 50, 88, false },
        { 50, 50, false }, { 30, 30, false },
    };

    // Each listed pixel is the accent colour on the ring and canvas off it, within a tolerance of
    // 6.
    for (auto p : ring)
        EXPECT_TRUE (laftest::pixelIs (image, p.x, p.y, p.lit ? accent : canvas, 6)) << p.x << ", " << p.y;
}

TEST_F (LedLook, NumberIsDrawnInAFontAsHighAsItsCorner)
{
    TzCLAF_CircleLed look;
    juce::Label led;
    led.setSize (100, 100);
    led.setText ("7", juce::dontSendNotification);
    // A transparent background leaves the digit as the only ink.
    led.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    led.setColour (juce::Label::textColourId, juce::Colours::white);

    const auto image = paintLabel (look, led);

    // No ink above row 75 or left of column 70, so the digit stays inside its 30 x 25 number area.
    EXPECT_EQ (laftest::inkIn (image, { 0, 0, 100, 75 }, canvas), 0.0);
    EXPECT_EQ (laftest::inkIn (image, { 0, 0, 70, 100 }, canvas), 0.0);

    // Reference: the same digit in "Robot Bold" at 25, the height of the number area, centred in a
    // 30 x 25 canvas, matched within 3 %.
    const auto reference = laftest::referenceTextInk ("7", juce::Font ("Robot Bold", 25.0f, juce::Font::bold),
                                                      30, 25, juce::Colours::white, canvas);
    EXPECT_NEAR (laftest::ink (image, canvas), reference, reference * 0.03);
}

TEST_F (LedLook, GeometryFollowsTheWidthOnly)
{
    TzCLAF_CircleLed look;
    juce::Label led;
    led.setColour (juce::Label::backgroundColourId, accent);

    // A new width recomputes both areas from width and height: the inset is 0.08 of the width,
    // truncated, and the number corner starts at 0.7 of the width and 0.75 of the height. At 50 x
    // 40, the inset 4 gives a ring of 42 x 32, and the corner starts at (35, 30) with size 15 x
    // 10.
    const struct { int w, h; juce::Rectangle<int> ring, number; } steps[] = {
        { 100, 100, { 8, 8, 84, 84 }, { 70, 75, 30, 25 } },
        { 100, 60,  { 8, 8, 84, 84 }, { 70, 75, 30, 25 } },   // height alone: the old geometry stays
        { 80, 80,   { 6, 6, 68, 68 }, { 56, 60, 24, 20 } },
        { 80, 40,   { 6, 6, 68, 68 }, { 56, 60, 24, 20 } },
        { 50, 40,   { 4, 4, 42, 32 }, { 35, 30, 15, 10 } },
    };

    for (auto& s : steps)
    {
        led.setSize (s.w, s.h);
        // Painting is what updates the geometry; the image itself is not needed.
        paintLabel (look, led);
        EXPECT_EQ (look.getRingArea(), s.ring) << s.w << " x " << s.h;
        EXPECT_EQ (look.getNumberArea(), s.number) << s.w << " x " << s.h;
    }
}

TEST_F (LedLook, StepNumberFontScalesWithTheLabelWidthFitsTwoDigitsAndIsFramed)
{
    // Width 20: 0.87 of the width (17) would be too wide for two digits inside the frame, so the
    // number is smaller; width 30 leaves room for the full 26.
    const struct { int w, h; bool full; } cases[] = { { 20, 30, false }, { 30, 40, true } };

    for (auto c : cases)
    {
        TzCLAF_StepNumbLabel look;
        juce::Label label;
        label.setSize (c.w, c.h);
        label.setText ("8", juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::white);

        const auto image = paintLabel (look, label);

        // Frame: one pixel in from the edge, in the text colour at alpha 0.29.
        const auto frame = canvas.overlaidWith (juce::Colours::white.withAlpha (0.29f));
        // Columns 1 and w − 2 on the middle row carry the frame; column 0 stays canvas.
        EXPECT_TRUE (laftest::pixelIs (image, 1, c.h / 2, frame));
        EXPECT_TRUE (laftest::pixelIs (image, c.w - 2, c.h / 2, frame));
        EXPECT_TRUE (laftest::pixelIs (image, 0, c.h / 2, canvas));

        // Two digits fit inside the frame at the font the number is drawn in.
        const juce::Rectangle<int> inside (2, 2, c.w - 4, c.h - 4);
        const auto font = TzCLAF_StepNumbLabel::fontFor (inside, c.w);
        EXPECT_LE (font.getStringWidthFloat ("16"), (float) inside.getWidth()) << "width " << c.w;
        // The font is full size only when it equals fontForWidth: 0.87 x 30 = 26.1 gives 26 for
        // width 30, while at width 20 fontFor goes below fontForWidth so that "16" fits the
        // 16-pixel inside.
        EXPECT_EQ (font.getHeight() == TzCLAF_StepNumbLabel::fontForWidth (c.w).getHeight(), c.full) << "width " << c.w;

        // Text ink inside the frame matches the number drawn at that height.
        const auto textInk = laftest::inkIn (image, inside, canvas);
        // The reference canvas is (w − 2) x (h − 2), not the inside size, but a total of ink does
        // not depend on the canvas while the text fits in it.
        const auto reference = laftest::referenceTextInk ("8", juce::Font ("Robot Medium", font.getHeight(), juce::Font::bold),
                                                          c.w - 2, c.h - 2, juce::Colours::white, canvas);
        EXPECT_NEAR (textInk, reference, reference * 0.04) << "width " << c.w;
    }
}

//==============================================================================
namespace
{
    // The travel runs 1.4π from 1.3π to 2.7π, centred on 2π, straight up in JUCE's rotary angles,
    // leaving a 0.6π gap at the bottom.
    constexpr float startAngle = 1.3f * juce::MathConstants<float>::pi;
    constexpr float endAngle = 2.7f * juce::MathConstants<float>::pi;

    // Calls drawKnob directly with the given position and hot flag, over the whole size x size
    // square.
    juce::Image paintKnob (TzCLAF_HexaKnob& look, juce::Slider& knob, int size, float position, bool hot)
    {
        auto image = laftest::makeCanvas (size, size, canvas);
        juce::Graphics g (image);
        look.drawKnob (g, 0, 0, size, size, position, startAngle, endAngle, knob, hot);
        return image;
    }
}

TEST_F (KnobLook, DotRidesTheArcAtTheValue)
{
    const auto dot = juce::Colour (0xffff8000);
    const struct { float position; int dotX, dotY; } cases[] = {
        // A 60-pixel knob: inset 2.4 (4 %), radius 27.6, line 2, arc radius 26.6, dot 8 across.
        { 0.5f, 30, 3 },    // (30, 3.4): straight above the centre
        { 0.0f, 8, 45 },    // (8.5, 45.6): the start, lower left
        { 1.0f, 51, 45 },   // (51.5, 45.6): the end, lower right
    };

    for (auto c : cases)
    {
        TzCLAF_HexaKnob look;
        juce::Slider knob;
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, accent);
        knob.setColour (juce::Slider::rotarySliderFillColourId, dot);

        const auto image = paintKnob (look, knob, 60, c.position, false);
        EXPECT_TRUE (laftest::pixelIs (image, c.dotX, c.dotY, dot)) << c.position;
        // The centre stays bare, and so does (30, 56) in the bottom gap between the start and the
        // end of the arc.
        EXPECT_TRUE (laftest::pixelIs (image, 30, 30, canvas));
        EXPECT_TRUE (laftest::pixelIs (image, 30, 56, canvas)) << "the travel leaves the bottom open";
    }
}

TEST_F (KnobLook, ArcBrightensWhileHoveredOrDragged)
{
    TzCLAF_HexaKnob look;
    juce::Slider knob;
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, accent);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::white);

    // The arc is 2 wide at radius 26.6 (25.6 to 27.6): the pixel right of the centre at x = 56
    // is fully on it.
    for (auto hot : { false, true })
    {
        const auto image = paintKnob (look, knob, 60, 0.5f, hot);
        // The arc's alpha over the canvas is 0.8 while hot and 0.25 otherwise; (53, 29) is at
        // radius 23, inside the arc's inner edge at 25.6.
        EXPECT_TRUE (laftest::pixelIs (image, 56, 29, laftest::over (canvas, accent.withAlpha (hot ? 0.8f : 0.25f))));
        EXPECT_TRUE (laftest::pixelIs (image, 53, 29, canvas));
    }
}

TEST_F (KnobLook, ColoursAreReadAgainOnlyWhenTheWidthChanges)
{
    TzCLAF_HexaKnob look;
    juce::Slider knob;
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, accent);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff8000));
    // The first paint at width 60 reads the colours; the image is not needed.
    paintKnob (look, knob, 60, 0.5f, false);

    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff00ff00));
    // Same width after changing the fill colour: the dot keeps the colour that was read first.
    EXPECT_TRUE (laftest::pixelIs (paintKnob (look, knob, 60, 0.5f, false), 30, 3, juce::Colour (0xffff8000)));

    // At 70 x 70 the arc radius is 31.2 around (35, 35): the dot sits at (35, 3.8).
    EXPECT_TRUE (laftest::pixelIs (paintKnob (look, knob, 70, 0.5f, false), 35, 4, juce::Colour (0xff00ff00)));
}

//==============================================================================
namespace
{
    const auto handleColour = juce::Colours::white;

    // Sets the value without notification, then calls drawBar directly with the given mouse-button
    // flag.
    juce::Image paintBar (TzCLAF_HexaSlider& look, juce::Slider& bar, double value, bool mouseDown)
    {
        bar.setValue (value, juce::dontSendNotification);
        auto image = laftest::makeCanvas (bar.getWidth(), bar.getHeight(), canvas);
        juce::Graphics g (image);
        look.drawBar (g, bar.getWidth(), bar.getHeight(), bar, mouseDown);
        return image;
    }
}

TEST_F (BarLook, BarFillsFromTheBottomWithTheHandleOnTop)
{
    // A 40 x 200 bar: bar area x = 5 ..< 35, handle 7 high.
    const auto track = accent;
    const auto handleOverTrack = track.overlaidWith (handleColour.withAlpha (0.8f));
    const auto handleOverCanvas = canvas.overlaidWith (handleColour.withAlpha (0.8f));

    // The range is 0..2, yet the expected pixels put 0.5 at mid-height and 1.0 at the top, with
    // 1.5 drawn like 1.0: the bar reads the value on a 0..1 scale, capped at 1. At 0.5 the fill
    // begins at 200 − 0.5 x 200 = 100, the handle covers rows 100 to 106, and the track continues
    // from row 107.
    const struct { double value; std::vector<std::tuple<int, int, juce::Colour>> pixels; } cases[] = {
        { 0.0, { { 20, 150, canvas }, { 20, 192, canvas }, { 20, 193, handleOverCanvas }, { 20, 199, handleOverCanvas },
                 { 4, 196, canvas }, { 35, 196, canvas } } },
        { 0.5, { { 20, 99, canvas }, { 20, 100, handleOverTrack }, { 20, 106, handleOverTrack }, { 20, 107, track },
                 { 20, 199, track }, { 4, 150, canvas }, { 5, 150, track }, { 34, 150, track }, { 35, 150, canvas } } },
        { 1.0, { { 20, 0, handleOverTrack }, { 20, 6, handleOverTrack }, { 20, 7, track }, { 20, 199, track } } },
        { 1.5, { { 20, 0, handleOverTrack }, { 20, 7, track }, { 20, 199, track } } },
    };

    for (auto& c : cases)
    {
        TzCLAF_HexaSlider look;
        juce::Slider bar (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
        bar.setRange (0.0, 2.0);
        bar.setSize (40, 200);
        bar.setColour (juce::Slider::trackColourId, track);
        bar.setColour (juce::Slider::thumbColourId, handleColour);

        // The mouse button is up, so the handle is white at 0.8 over whatever lies beneath it.
        const auto image = paintBar (look, bar, c.value, false);

        for (auto& [x, y, colour] : c.pixels)
            EXPECT_TRUE (laftest::pixelIs (image, x, y, colour)) << "value " << c.value << " at " << x << ", " << y;
    }
}

TEST_F (BarLook, HandleIsOpaqueWhileTheMouseButtonIsHeld)
{
    TzCLAF_HexaSlider look;
    juce::Slider bar (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    bar.setRange (0.0, 1.0);
    bar.setSize (40, 200);
    bar.setColour (juce::Slider::trackColourId, accent);
    bar.setColour (juce::Slider::thumbColourId, handleColour);

    // With the mouse button held, row 103, inside the handle's rows 100 to 106, is the plain
    // handle colour.
    EXPECT_TRUE (laftest::pixelIs (paintBar (look, bar, 0.5, true), 20, 103, handleColour));
    EXPECT_TRUE (laftest::pixelIs (paintBar (look, bar, 0.5, false), 20, 103, accent.overlaidWith (handleColour.withAlpha (0.8f))));
}

//==============================================================================
TEST (NumberBoxText, FormattedByComponentName)
{
    // transp maps 0..24 onto −12..+12 semitones (17 gives +5). swing, gate and acclev show the
    // fraction as a percentage, step counts from 1, velo scales to 0..127, and any other name
    // rounds the raw value and adds a percent sign (42.4 gives 42%).
    const struct { const char* name; double value; const char* text; } cases[] = {
        { "transp", 17.0, "+5 st" },
        { "transp", 12.0, "0 st" },
        { "transp", 0.0,  "-12 st" },
        { "transp", 24.0, "+12 st" },
        { "swing",  0.35, "35%" },
        { "gate",   0.5,  "50%" },
        { "acclev", 1.0,  "100%" },
        { "step",   0.0,  "1" },
        { "step",   15.0, "16" },
        { "velo",   1.0,  "127" },
        { "velo",   0.5,  "64" },     // 63.5 rounds to the even neighbour
        { "goct",   3.0,  "3%" },     // any other name: the value as a percentage
        { "",       42.4, "42%" },
    };

    for (auto c : cases)
        EXPECT_EQ (TzCLAF_NumbBoxSlider::textForValue (c.name, c.value), juce::String (c.text))
            << c.name << " " << c.value;
}

namespace
{
    // Calls drawNumberBox directly with the given hot flag, over the slider's full size.
    juce::Image paintNumberBox (TzCLAF_NumbBoxSlider& look, juce::Slider& box, bool hot)
    {
        auto image = laftest::makeCanvas (box.getWidth(), box.getHeight(), canvas);
        juce::Graphics g (image);
        look.drawNumberBox (g, box.getWidth(), box.getHeight(), box, hot);
        return image;
    }
}

TEST_F (NumberBoxLook, BracketsShowOnlyUnderThePointer)
{
    TzCLAF_NumbBoxSlider look;
    juce::Slider box (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    box.setName ("transp");
    box.setRange (0.0, 24.0, 1.0);
    box.setValue (17.0);
    box.setSize (200, 40);

    const auto background = juce::Colour (0xff0a0a0a);
    const auto outline = juce::Colour (0xffff0000);
    box.setColour (juce::Slider::backgroundColourId, background);
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    box.setColour (juce::Slider::textBoxOutlineColourId, outline);

    // Brackets 12 long (0.3 x 40) and 3.6 wide, centred on the edges.
    const struct { int x, y; bool onBracket; } pixels[] = {
        { 0, 0, true }, { 0, 5, true }, { 5, 0, true }, { 0, 11, true }, { 0, 14, false }, { 14, 0, false },
        { 199, 5, true }, { 194, 0, true }, { 0, 35, true }, { 5, 39, true }, { 199, 35, true }, { 194, 39, true },
        { 0, 20, false }, { 100, 0, false }, { 199, 20, false },
    };

    // Away from the pointer, every listed pixel is the background: the box fills its whole area
    // and draws no outline.
    for (auto hot : { false, true })
    {
        const auto image = paintNumberBox (look, box, hot);

        for (auto p : pixels)
            EXPECT_TRUE (laftest::pixelIs (image, p.x, p.y, hot && p.onBracket ? outline : background))
                << (hot ? "hovered " : "idle ") << p.x << ", " << p.y;
    }
}

TEST_F (NumberBoxLook, ValueTextFillsMostOfTheHeight)
{
    TzCLAF_NumbBoxSlider look;
    const auto background = juce::Colour (0xff0a0a0a);

    const struct { const char* name; double max, value; const char* text; } cases[] = {
        { "transp", 24.0, 17.0, "+5 st" },
        { "swing",  1.0,  0.35, "35%" },
    };

    for (auto c : cases)
    {
        // A new slider for each case, so each name, range and value starts fresh.
        juce::Slider box (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        box.setName (c.name);
        box.setRange (0.0, c.max);
        box.setValue (c.value);
        box.setSize (200, 40);
        box.setColour (juce::Slider::backgroundColourId, background);
        box.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);

        const auto image = paintNumberBox (look, box, false);

        // trunc (0.93 x 40) = 37
        const auto reference = laftest::referenceTextInk (c.text, juce::Font ("Robot Medium", 37.0f, juce::Font::bold),
                                                          200, 40, juce::Colours::white, background);
        // All the ink is the value text, compared with the reference drawn over the same
        // background within 3 %.
        EXPECT_NEAR (laftest::ink (image, background), reference, reference * 0.03) << c.text;
    }
}

//==============================================================================
TEST (CtrlSliderLook, SliderKeepsItsSizeAndValueButPaintsNothing)
{
    TzCLAF_CtrlSlider invisible;
    // TzCLAF_Base, painting the same slider, gives the control with visible ink.
    TzCLAF_Base visible;

    // Attaches the look, paints the whole slider, and detaches the look before both the slider and
    // the look go out of scope.
    auto paintWith = [] (juce::LookAndFeel& look)
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&look);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.6);
        slider.setSize (120, 24);

        auto image = laftest::makeCanvas (120, 24, canvas);
        {
            juce::Graphics g (image);
            slider.paintEntireComponent (g, false);
        }
        slider.setLookAndFeel (nullptr);
        return laftest::ink (image, canvas);
    };

    // The base look leaves more than 50 of ink; the control slider's look leaves exactly none.
    EXPECT_GT (paintWith (visible), 50.0);
    EXPECT_EQ (paintWith (invisible), 0.0);
}
