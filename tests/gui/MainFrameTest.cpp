// The main frame: its proportional layout, the framed outline with the cut corner, the title and
// maker in "Gloria", and the sequence-type poll.

#include "GuiTestSupport.h"

#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"

using guitest::EditorTest;
using Rect = juce::Rectangle<int>;
using Pt = juce::Point<int>;

namespace
{
    // Expected layout for one editor size: each area as x, y, width and height, the five corners
    // of the outline, and the title font height.
    struct FrameCase
    {
        int editorWidth, editorHeight;
        Rect menu, seq, mode, setting, title, maker;
        // Corners run top-left, top-right, down the right side to where the cut begins, the end of
        // the cut on the bottom edge, then bottom-left. At 900 x 392 the cut goes from (894, 367)
        // to (875, 384), so it is 19 pixels wide and 17 high.
        std::array<Pt, 5> outline;
        int titleFont;
    };

    // The default size and exactly half of it. The half-size values are not always half the
    // default ones, because each value is rounded to whole pixels on its own. For example, the
    // menu's x is 179 at the default size and 89 at half, and the font height is 25 and 11.
    const FrameCase frameCases[] = {
        { 900, 392,
          { 179, 3, 574, 19 }, { 7, 25, 882, 230 }, { 16, 260, 864, 15 }, { 7, 282, 882, 98 },
          { 13, 3, 98, 17 }, { 798, 3, 83, 17 },
          { { { 2, 0 }, { 894, 0 }, { 894, 367 }, { 875, 384 }, { 2, 384 } } }, 25 },
        { 450, 196,
          { 89, 2, 286, 10 }, { 4, 13, 438, 114 }, { 8, 129, 430, 8 }, { 4, 140, 438, 49 },
          { 6, 2, 49, 8 }, { 397, 2, 41, 8 },
          { { { 1, 0 }, { 445, 0 }, { 445, 182 }, { 436, 191 }, { 1, 191 } } }, 11 },
    };
}

// Gives the tests direct access to the editor's main frame component, whose layout and children
// they check.
class MainFrame : public EditorTest
{
protected:
    TzOrvane_GuiMain& frame()    { return editor->getGuiMain(); }
};

// Resizing lays the frame out at once: the layout and the child bounds are read right after
// setSize, with no messages pumped.
TEST_F (MainFrame, LayoutAtTheDefaultAndSmallestSizes)
{
    for (const auto& c : frameCases)
    {
        SCOPED_TRACE (juce::String (c.editorWidth) + " x " + juce::String (c.editorHeight));
        editor->setSize (c.editorWidth, c.editorHeight);
        // The reference is taken after setSize, so it reads the layout computed for this case.
        const auto& l = frame().getLayout();

        EXPECT_EQ (l.menuArea, c.menu);
        EXPECT_EQ (l.seqArea, c.seq);
        EXPECT_EQ (l.modeArea, c.mode);
        EXPECT_EQ (l.settingArea, c.setting);
        EXPECT_EQ (l.titleArea, c.title);
        EXPECT_EQ (l.makerArea, c.maker);
        EXPECT_EQ (l.titleFontHeight, c.titleFont);
        // The failure message names the corner index, since the five corners would otherwise look
        // alike in the output.
        for (size_t i = 0; i < c.outline.size(); ++i)
            EXPECT_EQ (l.outlineCorners[i], c.outline[i]) << "corner " << i;

        // The children sit in the areas.
        EXPECT_EQ (frame().getPluginMenuPanel().getBounds(), c.menu);
        EXPECT_EQ (frame().getSeqPanelMain().getBounds(), c.seq);
        EXPECT_EQ (frame().getSeqModeSelector().getBounds(), c.mode);
        EXPECT_EQ (frame().getSettingPanelMain().getBounds(), c.setting);
    }
}

// These sizes run from below the default up to ten times it. They check that the layout scales by
// fractions and has no fixed pixel offsets that would show at large sizes.
TEST_F (MainFrame, EveryAreaIsAFixedFractionOfTheFrame)
{
    // Each edge against its designed fraction of the frame's width or height, to within the
    // few pixels that rounding the terms one by one may add up to.
    for (const auto& size : { Pt (600, 261), Pt (1350, 588), Pt (3377, 1470), Pt (9008, 3920) })
    {
        SCOPED_TRACE (size.toString());
        editor->setSize (size.x, size.y);
        // The fractions apply to the frame's own size, read back from the frame rather than taken
        // from the requested editor size.
        const auto W = (double) frame().getWidth(), H = (double) frame().getHeight();
        const auto& l = frame().getLayout();

        // Worked example at 1350 x 588: menu left is expected near 0.2 * 1350 = 270, and menu
        // height near 0.05 * 588 = 29.4. Setting bottom is expected near 588 - 3.44 - 6.47, about
        // 578.1. Maker right is expected near 1350 - 22.3, about 1327.7.
        const struct { const char* what; int actual; double expected; } edges[] = {
            { "menu left",      l.menuArea.getX(),         0.2 * W },
            { "menu right",     l.menuArea.getRight(),     0.84 * W },
            { "menu height",    l.menuArea.getHeight(),    0.05 * H },
            { "seq left",       l.seqArea.getX(),          0.008 * W },
            { "seq right",      l.seqArea.getRight(),      W - 0.008 * W },
            { "seq top",        l.seqArea.getY(),          0.065 * H },
            { "seq bottom",     l.seqArea.getBottom(),     0.66 * H },
            { "mode left",      l.modeArea.getX(),         0.018 * W },
            { "mode top",       l.modeArea.getY(),         0.673 * H },
            { "mode height",    l.modeArea.getHeight(),    0.04 * H },
            { "setting top",    l.settingArea.getY(),      0.729 * H },
            { "setting bottom", l.settingArea.getBottom(), H - 0.00255 * W - 0.011 * H },
            { "title left",     l.titleArea.getX(),        0.014 * W },
            { "title width",    l.titleArea.getWidth(),    0.11 * W },
            { "maker right",    l.makerArea.getRight(),    W - 0.11 * W * 0.15 },
        };

        // A 3-pixel tolerance covers rounding several terms one by one. An area that is correct
        // only at the default size drifts further than this at 9008 x 3920.
        for (const auto& e : edges)
            EXPECT_NEAR (e.actual, e.expected, 3.0) << e.what;

        // At every size, the child components still sit exactly in the layout's computed areas.
        EXPECT_EQ (frame().getSeqPanelMain().getBounds(), l.seqArea);
        EXPECT_EQ (frame().getSettingPanelMain().getBounds(), l.settingArea);
    }
}

TEST_F (MainFrame, PaintsTheFrameWithItsCutCornerAndTheNames)
{
    editor->setSize (900, 392);
    // The frame is rendered to an image, so the test checks painted pixels and not only the
    // geometry.
    const auto image = paneltest::render (frame());
    const TzGuiPalette palette;
    const auto& l = frame().getLayout();

    // Panel colour inside the outline where no child covers it, base colour outside it: left of
    // the outline, and in the cut-off corner.
    EXPECT_TRUE (laftest::pixelIs (image, 4, 150, palette.colourPanel, 0));
    // (4, 150) lies between the outline's left edge at x 2 and the sequencer at x 7. (450, 278)
    // lies in the gap between the mode strip, which ends at y 275, and the settings panel, which
    // starts at y 282. No child covers either point, so both show the frame's own fill.
    EXPECT_TRUE (laftest::pixelIs (image, 450, 278, palette.colourPanel, 0));
    // x 0 is left of the outline, which starts at x 2, so the base colour shows there.
    EXPECT_TRUE (laftest::pixelIs (image, 0, 150, palette.colourBase, 0));
    // Along the row at y 383, the cut edge is at about x 876. (893, 383) is right of it, inside
    // the cut-off corner, so it must not be filled.
    EXPECT_TRUE (laftest::pixelIs (image, 893, 383, palette.colourBase, 0));
    // (860, 383) is left of where the cut ends at x 875, so it is still inside the filled outline.
    EXPECT_TRUE (laftest::pixelIs (image, 860, 383, palette.colourPanel, 0));

    // White text, left-aligned in the title area and right-aligned in the maker's.
    const auto whiteIn = [&] (Rect area)
    {
        // The area is widened by 6 pixels above and below, because glyphs may stand out of their
        // text box. It is clipped to the image so the sub-image stays valid near the edges.
        auto part = image.getClippedImage (area.expanded (0, 6).getIntersection (image.getBounds()));
        // Only x is translated back to editor coordinates, because the checks below use only
        // horizontal positions and widths.
        return laftest::inkBounds (part, palette.colourPanel, 120).translated (area.getX(), 0);
    };

    const auto title = whiteIn (l.titleArea);
    const auto maker = whiteIn (l.makerArea);
    ASSERT_FALSE (title.isEmpty());
    ASSERT_FALSE (maker.isEmpty());
    // Left-aligned title: the ink starts within 3 pixels of the area's left edge and covers more
    // than half its width.
    EXPECT_LE (title.getX() - l.titleArea.getX(), 3);
    EXPECT_GT (title.getWidth(), l.titleArea.getWidth() / 2);
    // Right-aligned maker: the ink ends within 3 pixels of the area's right edge.
    EXPECT_LE (l.makerArea.getRight() - maker.getRight(), 3);
    EXPECT_GT (maker.getWidth(), l.makerArea.getWidth() / 2);
}

TEST_F (MainFrame, TitleIsDrawnInGloria)
{
    editor->setSize (900, 392);
    const auto& l = frame().getLayout();
    const TzGuiPalette palette;

    // This redraws the title with the same fitting parameters the test expects the frame to use:
    // centred left, one line, minimum scale 0.3. It draws on a canvas of the title area's size in
    // the panel colour, so only the font differs between the two references.
    auto drawTitle = [&] (const juce::String& fontName)
    {
        auto image = laftest::makeCanvas (l.titleArea.getWidth(), l.titleArea.getHeight(), palette.colourPanel);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (fontName, (float) l.titleFontHeight, juce::Font::plain));
        g.drawFittedText (TzOrvane_GuiMain::titleText, image.getBounds(), juce::Justification::centredLeft, 1, 0.3f);
        return image;
    };

    // Only the title area of the real rendering is compared, so it lines up pixel for pixel with
    // the references drawn at the origin.
    const auto painted = paneltest::render (frame()).getClippedImage (l.titleArea);
    const auto inGloria = drawTitle (TzFontNames::gloria);
    const auto inRobot = drawTitle (TzFontNames::robotMedium);

    // The score sums each pixel's largest channel difference, so a lower total means a closer
    // match.
    double diffGloria = 0.0, diffRobot = 0.0;
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
        {
            diffGloria += laftest::maxChannelDifference (painted.getPixelAt (x, y), inGloria.getPixelAt (x, y));
            diffRobot += laftest::maxChannelDifference (painted.getPixelAt (x, y), inRobot.getPixelAt (x, y));
        }

    // The painted title must match the intended font at least 20 times more closely than the other
    // font.
    EXPECT_LT (diffGloria, diffRobot / 20.0);
    // This guards against both fonts falling back to the same typeface. In that case the
    // comparison above would tell the fonts nothing.
    EXPECT_GT (diffRobot, 1000.0);
}

TEST_F (MainFrame, TheSequencerAreaFollowsTheTypeStrip)
{
    auto& strip = frame().getSeqModeSelector();
    // The container starts out with the type the strip shows.
    EXPECT_EQ (frame().getSeqPanelMain().getSeqType(), strip.getSeqType());

    // However the strip's selector changes, the container follows at once (nothing polls it).
    auto* selector = &strip.getSelector();
    // With a synchronous notification the listener runs inside setValue. Because no messages are
    // pumped before the check, a timer that polled the strip could not pass this test.
    selector->setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (frame().getSeqPanelMain().getSeqType(), 1);
    selector->setValue (TzOrvane_SeqPanel_SeqModeButton::hexaSeqType, juce::sendNotificationSync);
    EXPECT_EQ (frame().getSeqPanelMain().getSeqType(), TzOrvane_SeqPanel_SeqModeButton::hexaSeqType);
}
