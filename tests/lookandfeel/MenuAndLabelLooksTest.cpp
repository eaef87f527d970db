// Drop-down boxes, their popup items and the text labels.

#include "LafTestSupport.h"

#include "LookAndFeel/TzCLAF_FlatButtonMenu.h"
#include "LookAndFeel/TzCLAF_FlatMenu.h"
#include "LookAndFeel/TzCLAF_NoteDispLabel2.h"
#include "LookAndFeel/TzCLAF_OutlinedParamLabel.h"

namespace
{
    // Tests the menu and label look-and-feel classes by attaching each one to a real ComboBox or
    // Label, then painting it and comparing pixels and text ink with expected values. LookedBox
    // installs a look on a combo box for the box's lifetime. paintComponent renders any component
    // onto a black canvas of the component's size. The combo box tests first read the fonts and
    // label layout the look produces, then check the painted image against them. Labels that
    // borrow a look clear it again with setLookAndFeel (nullptr) after painting.
    class MenuLook : public laftest::LookTest {};
    class LabelLook : public laftest::LookTest {};

    // Opaque black backdrop, used both as the canvas and as the reference colour for untouched
    // pixels and ink.
    const auto canvas = juce::Colour (0xff000000);

    // Installs the look in the constructor and clears it in the destructor. The look must outlive
    // the box, so the tests declare the look first.
    struct LookedBox : public juce::ComboBox
    {
        LookedBox (juce::LookAndFeel& look, int w, int h)
        {
            setLookAndFeel (&look);
            setSize (w, h);
        }

        ~LookedBox() override   { setLookAndFeel (nullptr); }

        // Returns the first child Label, which is the text area the ComboBox creates for itself.
        // It throws if there is none rather than returning an invalid reference.
        juce::Label& textLabel()
        {
            for (auto* child : getChildren())
                if (auto* textBox = dynamic_cast<juce::Label*> (child))
                    return *textBox;

            throw std::logic_error ("combo box without label");
        }
    };

    // Passing false to paintEntireComponent keeps the component's alpha level applied. The
    // Graphics lives until return, so painting is finished before the image is handed back.
    juce::Image paintComponent (juce::Component& c)
    {
        auto image = laftest::makeCanvas (c.getWidth(), c.getHeight(), canvas);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }
}

//==============================================================================
TEST_F (MenuLook, NarrowBoxTextIsSizedByTheBoxWidth)
{
    // The font follows the width, not the height: the two 20-wide boxes, 40 and 80 high, both give
    // 19.
    const struct { int w, h; float fontHeight; } cases[] = { { 20, 40, 19.0f }, { 30, 40, 28.0f }, { 20, 80, 19.0f } };

    for (auto c : cases)
    {
        TzCLAF_FlatButtonMenu look;
        LookedBox box (look, c.w, c.h);
        box.addItem ("7", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2f3337));
        box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffff0000));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffff0000));
        // Called again after the colours are set, so the box reapplies its look to the label
        // before the label is inspected.
        box.lookAndFeelChanged();

        EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), c.fontHeight);

        auto& label = box.textLabel();
        // The label takes 98 per cent of the width, truncated, at full height. For example, 20 ×
        // 0.98 = 19.6 gives 19, and 30 × 0.98 = 29.4 gives 29.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, (int) (c.w * 0.98f), c.h));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), c.fontHeight);
        EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (0));
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);

        const auto image = paintComponent (box);

        // A rounded fill only: no outline, no arrows.
        EXPECT_TRUE (laftest::pixelIs (image, 1, c.h / 2, juce::Colour (0xff2f3337)));
        EXPECT_TRUE (laftest::pixelIs (image, 0, 0, canvas)) << "corner radius 4";
        // The outline and the arrows are both red, so any strongly red, low-green pixel would mean
        // one of them was drawn. The white text has high green and passes.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                ASSERT_FALSE (pixel.getRed() > 0x60 && pixel.getGreen() < 0x40) << x << ", " << y;
            }

        const auto reference = laftest::referenceTextInk ("7", juce::Font ("Robot Medium", c.fontHeight, juce::Font::bold),
                                                          c.w, c.h, juce::Colours::white, juce::Colour (0xff2f3337));
        // The text ink is measured inside a strip inset from the box's edges and must be within 5
        // per cent of the reference.
        EXPECT_NEAR (laftest::inkIn (image, { 1, 4, c.w - 2, c.h - 8 }, juce::Colour (0xff2f3337)), reference, reference * 0.05);
    }
}

TEST_F (MenuLook, MenuBoxHasOutlineTextAreaAndDimmedArrows)
{
    TzCLAF_FlatMenu look;
    LookedBox box (look, 120, 30);
    box.lookAndFeelChanged();

    const auto& label = box.textLabel();
    // The text area sits inside a one-pixel border and ends at x 87. That is where the arrow area
    // passed to drawComboBox begins, since 87 + 33 = 120.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 86, 29));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 24.0f);
    EXPECT_EQ (label.getFont().getTypefaceName(), "Robot Bold");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);

    const auto background = juce::Colour (0xff2f3337);
    const auto outline = juce::Colour (0xffff0000);
    const auto arrow = juce::Colour (0xfff2d58a);
    box.setColour (juce::ComboBox::backgroundColourId, background);
    box.setColour (juce::ComboBox::outlineColourId, outline);
    box.setColour (juce::ComboBox::arrowColourId, arrow);

    for (auto enabled : { true, false })
    {
        box.setEnabled (enabled);
        auto image = laftest::makeCanvas (120, 30, canvas);
        {
            juce::Graphics g (image);
            // The arrow area starts at x 87 and is 33 wide at full height, so its centre is near x
            // 103, where the arrow checks look.
            look.drawComboBox (g, 120, 30, false, 87, 0, 33, 30, box);
        }

        // The arrows are drawn at 0.68 of their colour's alpha when enabled and at 0.3 when
        // disabled, composited over the background.
        const auto arrowPixel = background.overlaidWith (arrow.withMultipliedAlpha (enabled ? 0.68f : 0.3f));
        EXPECT_TRUE (laftest::pixelIs (image, 0, 15, outline));
        EXPECT_TRUE (laftest::pixelIs (image, 119, 15, outline));
        EXPECT_TRUE (laftest::pixelIs (image, 60, 0, outline));
        EXPECT_TRUE (laftest::pixelIs (image, 60, 15, background));
        EXPECT_TRUE (laftest::pixelIs (image, 103, 11, arrowPixel)) << "up arrow";
        EXPECT_TRUE (laftest::pixelIs (image, 103, 18, arrowPixel)) << "down arrow";
        EXPECT_TRUE (laftest::pixelIs (image, 103, 15, background)) << "gap between the arrows";
        // x 92 lies inside the arrow area but beside the arrows, and it shows plain background
        // there.
        EXPECT_TRUE (laftest::pixelIs (image, 92, 11, background));
    }
}

//==============================================================================
TEST_F (MenuLook, PopupItemSizes)
{
    TzCLAF_FlatMenu look;
    // Text widths in the default typeface at 17 and 15. The expected item widths are built from
    // them.
    const auto width17 = juce::Font (17.0f).getStringWidth ("Harmonic Minor");
    const auto width15 = juce::Font (15.0f).getStringWidth ("Harmonic Minor");

    // In each text case the margin added to the width is twice the resulting height: 48 for 24, 36
    // for 18, 44 for 22. A separator is 50 wide, and 2 high with a standard height or 10 without.
    const struct { bool separator; int standardHeight, width, height; } cases[] = {
        { false, 24, width17 + 48, 24 },   // 24 / 1.2 = 20 leaves the 17-high font alone
        { false, 18, width15 + 36, 18 },   // 18 / 1.2 = 15
        { false, 0,  width17 + 44, 22 },   // no standard height: 1.3 x 17, rounded
        { true,  24, 50, 2 },
        { true,  0,  50, 10 },
    };

    for (auto c : cases)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize ("Harmonic Minor", c.separator, c.standardHeight, w, h);
        EXPECT_EQ (w, c.width) << c.separator << " " << c.standardHeight;
        EXPECT_EQ (h, c.height) << c.separator << " " << c.standardHeight;
    }
}

TEST_F (MenuLook, PopupItemTextShrinksOnlyBelowTwentyPixelItems)
{
    // Popup colours come from the look-and-feel that draws the popup.
    TzCLAF_FlatMenu menu;
    menu.setColour (juce::PopupMenu::textColourId, juce::Colours::white);

    // The font stays at 17 for items 20 or more high and is otherwise the height divided by 1.2:
    // 18 gives 15 and 12 gives 10. An item of 30 does not raise it above 17.
    const struct { int itemHeight; float fontHeight; } cases[] = { { 24, 17.0f }, { 18, 15.0f }, { 30, 17.0f }, { 12, 10.0f } };

    for (auto c : cases)
    {
        EXPECT_FLOAT_EQ (menu.getPopupItemFont (c.itemHeight).getHeight(), c.fontHeight);

        auto image = laftest::makeCanvas (200, c.itemHeight, canvas);
        {
            juce::Graphics g (image);
            menu.drawPopupMenuItem (g, { 0, 0, 200, c.itemHeight }, false, true, false, false, false,
                                    "Dorian", {}, nullptr, nullptr);
        }

        const auto reference = laftest::referenceTextInk ("Dorian", juce::Font (c.fontHeight), 200, c.itemHeight + 10,
                                                          juce::Colours::white, canvas);
        // The ink must be within 4 per cent of a reference drawn in the default typeface at the
        // expected height.
        EXPECT_NEAR (laftest::ink (image, canvas), reference, reference * 0.04) << "item height " << c.itemHeight;
    }
}

TEST_F (MenuLook, PopupItemStatesAndSeparator)
{
    TzCLAF_FlatMenu menu;
    const auto highlight = juce::Colour (0xff25b7c0);
    menu.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    menu.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    menu.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffff0000));

    // Each call paints a single item onto a fresh canvas, 200 wide, with the tick flag, shortcut
    // and icon left empty.
    auto paintItem = [&] (int height, bool separator, bool active, bool highlighted)
    {
        auto image = laftest::makeCanvas (200, height, canvas);
        juce::Graphics g (image);
        menu.drawPopupMenuItem (g, { 0, 0, 200, height }, separator, active, highlighted, false, false,
                                "Lydian", {}, nullptr, nullptr);
        return image;
    };

    const auto highlighted = paintItem (24, false, true, true);
    // The corner pixel stays canvas while the pixel one in from it is highlight, so the highlight
    // does not reach the very corner.
    EXPECT_TRUE (laftest::pixelIs (highlighted, 1, 1, highlight));
    EXPECT_TRUE (laftest::pixelIs (highlighted, 198, 22, highlight));
    EXPECT_TRUE (laftest::pixelIs (highlighted, 0, 0, canvas));
    EXPECT_GT (laftest::inkIn (highlighted, { 20, 2, 100, 20 }, highlight), 20.0);

    // An inactive item is neither highlighted nor drawn at full strength.
    const auto normal = paintItem (24, false, true, false);
    // Highlighted is passed as true, yet 1,1 stays canvas. The text ink must be half that of the
    // normal item, within 5 per cent of the normal ink.
    const auto inactive = paintItem (24, false, false, true);
    EXPECT_TRUE (laftest::pixelIs (inactive, 1, 1, canvas));
    EXPECT_NEAR (laftest::ink (inactive, canvas), 0.5 * laftest::ink (normal, canvas), 0.05 * laftest::ink (normal, canvas));

    // A separator is a faint line across the middle, 5 pixels short of either side.
    const auto separator = paintItem (10, true, true, false);
    // White at 0.3 alpha over the canvas. Rows 3 and 5 are untouched, so the line is one pixel
    // thick at row 4 of a 10-high item and spans x 5 to 194.
    const auto line = canvas.overlaidWith (juce::Colours::white.withAlpha (0.3f));
    EXPECT_TRUE (laftest::pixelIs (separator, 100, 4, line));
    EXPECT_TRUE (laftest::pixelIs (separator, 5, 4, line));
    EXPECT_TRUE (laftest::pixelIs (separator, 4, 4, canvas));
    EXPECT_TRUE (laftest::pixelIs (separator, 195, 4, canvas));
    EXPECT_TRUE (laftest::pixelIs (separator, 100, 5, canvas));
    EXPECT_TRUE (laftest::pixelIs (separator, 100, 3, canvas));
}

//==============================================================================
TEST_F (LabelLook, OutlinedCaptionIsAnUnfilledRoundedOutlineAroundTheText)
{
    TzCLAF_OutlinedParamLabel look;
    juce::Label label;
    label.setLookAndFeel (&look);
    label.setSize (120, 30);
    label.setText ("Swing", juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xffff0000));
    label.setColour (juce::Label::textColourId, juce::Colours::white);

    const auto image = paintComponent (label);
    label.setLookAndFeel (nullptr);

    // The 1-pixel outline is centred on the label's edge, so half of it shows.
    const auto halfOutline = canvas.overlaidWith (juce::Colour (0xffff0000).withAlpha (0.5f));
    // Each edge midpoint shows the outline at half strength, within a tolerance of 8.
    EXPECT_TRUE (laftest::pixelIs (image, 60, 0, halfOutline, 8));
    EXPECT_TRUE (laftest::pixelIs (image, 0, 15, halfOutline, 8));
    EXPECT_TRUE (laftest::pixelIs (image, 119, 15, halfOutline, 8));
    EXPECT_TRUE (laftest::pixelIs (image, 0, 0, canvas)) << "corner radius 8";
    EXPECT_TRUE (laftest::pixelIs (image, 3, 15, canvas)) << "the inside is not filled";

    // 0.83 x 30 = 24.9, not rounded.
    const auto reference = laftest::referenceTextInk ("Swing", juce::Font ("Robot Medium", 24.9f, juce::Font::bold),
                                                      110, 28, juce::Colours::white, canvas);
    // The ink is measured in the area inset 5 pixels horizontally and 1 vertically, which matches
    // the 110x28 reference, and must be within 3 per cent.
    EXPECT_NEAR (laftest::inkIn (image, { 5, 1, 110, 28 }, canvas), reference, reference * 0.03);
}

TEST_F (LabelLook, NoteNameIsAsTallAsTheLabelAndKeepsItsColourUntilResized)
{
    TzCLAF_NoteDispLabel2 look;
    juce::Label label;
    label.setLookAndFeel (&look);
    label.setSize (60, 20);
    label.setText ("C#", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffff0000));

    // Sums the red channel over the whole image, scaled to 0–1. The green colour set later adds
    // nothing, so any red left over comes from a colour read earlier.
    auto redInk = [] (const juce::Image& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getRed() / 255.0;
        return sum;
    };

    const auto first = paintComponent (label);
    // The reference font is 20 high, the same as the label.
    const auto reference = laftest::referenceTextInk ("C#", juce::Font ("Robot Bold", 20.0f, juce::Font::bold),
                                                      60, 20, juce::Colour (0xffff0000), canvas);
    EXPECT_NEAR (laftest::ink (first, canvas), reference, reference * 0.03);

    // The colour changes without a resize, and the next paint still shows the same red ink. The
    // look therefore keeps using the colour it read at the last size rather than the label's
    // current one.
    label.setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));
    EXPECT_NEAR (redInk (paintComponent (label)), redInk (first), 0.01) << "same width: the colour read at the last size stays";

    // Becoming one pixel wider resizes the label, after which no red remains, so the green colour
    // is now in use.
    label.setSize (61, 20);
    EXPECT_EQ (redInk (paintComponent (label)), 0.0);
    label.setLookAndFeel (nullptr);
}
