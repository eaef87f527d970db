// Global settings band: layout at the default and smallest editor sizes, the octave and pattern
// selectors, the number boxes and clock menu, and the root/scale panel with its scale keyboard.

#include "PanelTestSupport.h"

#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"
#include "Gui/Settings/TzRootScalePanel.h"

using paneltest::PanelTest;

namespace
{
    // Tests for the global settings band, on the shared PanelTest fixture. makePanel builds the
    // band from the fixture's parameters, a command recorder, a chainer-slot Value and the
    // processor's scale-map text, sizes it at a zero origin for the frame a test passes, and
    // settles it. Layout tests compare child bounds at the default and smallest frames and through
    // the static layoutFor helpers. Binding tests change a parameter from the host or move a
    // control and read the other side back. The scale-keyboard test also renders the root/scale
    // panel and samples key pixels.
    class SettingPanel : public PanelTest
    {
    protected:
        // Unlike the sequencer tests, there is no default area; every test passes the frame it
        // wants.
        std::unique_ptr<TzOrvane_SettingPanel_Main> makePanel (juce::Rectangle<int> area)
        {
            auto panel = std::make_unique<TzOrvane_SettingPanel_Main> (parameters(), commands.runner(), chainerSlot,
                                                                       fixture.processor->getSettings().getScaleMapTextValue());
            panel->setBounds (area.withZeroOrigin());
            panel->setVisible (true);
            settle();
            return panel;
        }

        paneltest::CommandRecorder commands;
        juce::Value chainerSlot { juce::var (0) };
    };

    using Rect = juce::Rectangle<int>;
}

//==============================================================================
TEST_F (SettingPanel, LayoutAtTheDefaultAndSmallestEditorSizes)
{
    // Expected bounds, each as its parent reports it: chainer and various inside the band, the
    // controls inside the various panel, and the keyboard and menus inside the root/scale panel.
    struct Case
    {
        Rect settingArea;
        Rect chainer, various;
        Rect rootScale, goctLabel, goct, transpLabel, swingLabel, clockLabel, transp, swing, clock;
        Rect keyboard, rootMenu, scaleMenu;
    };

    // At the default size the band splits into 450 + 432 = 882, and at the smallest into 223 + 215
    // = 438. Each number box and the clock menu sit one pixel in from their label's column: 247
    // against 246, and 48 wide against 50.
    const Case cases[] {
        { paneltest::defaultFrame.settingArea,
          { 0, 0, 450, 98 }, { 450, 0, 432, 98 },
          { 13, 17, 138, 64 }, { 159, 26, 79, 17 }, { 159, 51, 79, 23 },
          { 246, 26, 50, 17 }, { 304, 26, 50, 17 }, { 362, 26, 50, 17 },
          { 247, 55, 48, 17 }, { 305, 55, 48, 17 }, { 363, 55, 48, 17 },
          { 3, 2, 127, 37 }, { 3, 45, 38, 18 }, { 44, 45, 86, 18 } },
        { paneltest::smallestFrame.settingArea,
          { 0, 0, 223, 49 }, { 223, 0, 215, 49 },
          { 7, 8, 68, 33 }, { 79, 13, 39, 8 }, { 79, 25, 39, 11 },
          { 122, 13, 24, 8 }, { 150, 13, 24, 8 }, { 178, 13, 24, 8 },
          { 123, 27, 22, 8 }, { 151, 27, 22, 8 }, { 179, 27, 22, 8 },
          { 1, 1, 64, 19 }, { 1, 23, 19, 9 }, { 21, 23, 44, 9 } },
    };

    for (const auto& c : cases)
    {
        // Labels each failure with the frame, since both cases check the same fields.
        SCOPED_TRACE (c.settingArea.toString());
        auto panel = makePanel (c.settingArea);
        auto& various = panel->getVariousSetting();

        EXPECT_EQ (panel->getChainerMidiKey().getBounds(), c.chainer);
        EXPECT_EQ (various.getBounds(), c.various);
        EXPECT_EQ (various.getRootScalePanel().getBounds(), c.rootScale);
        EXPECT_EQ (various.getLabel (0).getBounds(), c.goctLabel);
        EXPECT_EQ (various.getGoctButton().getBounds(), c.goct);
        EXPECT_EQ (various.getLabel (1).getBounds(), c.transpLabel);
        EXPECT_EQ (various.getLabel (2).getBounds(), c.swingLabel);
        EXPECT_EQ (various.getLabel (3).getBounds(), c.clockLabel);
        EXPECT_EQ (various.getTranspKnob().getBounds(), c.transp);
        EXPECT_EQ (various.getSwingKnob().getBounds(), c.swing);
        EXPECT_EQ (various.getClockMenu().getBounds(), c.clock);

        auto& rootScale = various.getRootScalePanel();
        EXPECT_EQ (rootScale.getKeyboard().getBounds(), c.keyboard);
        EXPECT_EQ (rootScale.getRootMenu().getBounds(), c.rootMenu);
        EXPECT_EQ (rootScale.getScaleMenu().getBounds(), c.scaleMenu);
        // The two menus together span exactly the keyboard.
        EXPECT_EQ (rootScale.getScaleMenu().getRight(), rootScale.getKeyboard().getRight());
    }
}

TEST_F (SettingPanel, RootScaleKeyboardHasSevenKeysOfEighteenPixelsAtDefaultSize)
{
    // Called with the root/scale panel's default size, 138x64.
    const auto layout = TzRootScalePanel::layoutFor (138, 64);
    // Seven 18-pixel white keys make 126 pixels, inside the 127-pixel keyboard.
    EXPECT_EQ (layout.keyWidth, 18);
    EXPECT_EQ (layout.keyboard.getWidth(), 127);
    EXPECT_EQ (layout.rootMenu.getWidth(), 38);
    EXPECT_EQ (layout.scaleMenu.getRight(), layout.keyboard.getRight());
}

TEST_F (SettingPanel, EveryChildScalesWithTheBand)
{
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    // The same band is checked twice, with different third arguments.
    EXPECT_TRUE (paneltest::scalesProportionally (*panel, 882, 98, 2, 3));
    EXPECT_TRUE (paneltest::scalesProportionally (*panel, 882, 98, 3, 3));
}

//==============================================================================
TEST_F (SettingPanel, OctaveButtonsFollowAndSetTheParameter)
{
    // Going by the steps below, button i reads i - 2 and stands for parameter value i, so 2 lights
    // "0", 3 lights "+1" and 0 lights "-2".
    fixture.set ("global_goct", 2.0f);
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    auto& goct = panel->getVariousSetting().getGoctButton();

    // Collects the texts of every lit button joined with commas, so a second lit button would show
    // up in the string.
    auto litButtons = [&goct]
    {
        juce::StringArray lit;
        for (int i = 0; i < goct.getNumButtons(); ++i)
            if (goct.getButton (i).getToggleState())
                lit.add (goct.getButton (i).getButtonText());
        return lit.joinIntoString (",");
    };

    EXPECT_EQ (litButtons(), "0");

    // A click index of -1 marks a host change instead of a click.
    struct Step { const char* action; float hostValue; int click; const char* lit; float parameter; };
    // Clicking the button that is already lit keeps it lit and the value unchanged. A host value
    // of 5 has no button, so the previous button stays lit while the parameter reads 5.
    const Step steps[] {
        { "click +1",             0.0f, 3, "+1", 3.0f },
        { "click the lit button", 0.0f, 3, "+1", 3.0f },
        { "host sets -2",         0.0f, -1, "-2", 0.0f },
        { "host sets 5 (no button)", 5.0f, -1, "-2", 5.0f },
        { "click +2",             0.0f, 4, "+2", 4.0f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.action);

        if (step.click >= 0)
        {
            // JUCE's triggerClick is asynchronous, so settle runs before the check.
            goct.getButton (step.click).triggerClick();
            settle();
        }
        else
        {
            setFromHost ("global_goct", step.hostValue);
        }

        EXPECT_EQ (litButtons(), juce::String (step.lit));
        EXPECT_FLOAT_EQ (get ("global_goct"), step.parameter);
    }
}

TEST_F (SettingPanel, PatternSelectorLightsTheStoredPattern)
{
    // The stored pattern 11 is lit and labelled "12", since labels count from 1.
    fixture.set ("pattern_snapshot", 11.0f);
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    auto& selector = panel->getChainerMidiKey().getChainerPanel().getPatternSelector();

    EXPECT_EQ (selector.getSelectedIndex(), 11);
    EXPECT_TRUE (selector.getButton (11).getToggleState());
    EXPECT_EQ (selector.getButton (11).getButtonText(), "12");

    // Selecting another pattern writes its index and unlights the old button.
    selector.getButton (2).triggerClick();
    settle();
    EXPECT_FLOAT_EQ (get ("pattern_snapshot"), 2.0f);
    EXPECT_FALSE (selector.getButton (11).getToggleState());
}

TEST_F (SettingPanel, SelectorButtonLayouts)
{
    // Five 15-pixel buttons start two pixels in, at x = 2 + 15k, and fill 75 of the 79 pixels.
    const auto goct = TzOrvane_SettingPanel_GoctButton::layoutFor (79, 23);
    const int goctX[] { 2, 17, 32, 47, 62 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (goct[(size_t) i], Rect (goctX[i], 0, 15, 23)) << i;

    // 21-wide cells, 18 high; a second row that would touch the bottom stops one pixel short.
    const auto pattern = TzOrvane_SettingPanel_PatternButton::layoutFor (132, 37);
    // Six 21-pixel cells per row at x = 3 + 21k, so cell 5 starts at 108 and cell 6 opens the
    // second row at y = 18.
    EXPECT_EQ (pattern[0], Rect (3, 0, 21, 18));
    EXPECT_EQ (pattern[5], Rect (108, 0, 21, 18));
    EXPECT_EQ (pattern[6], Rect (3, 18, 21, 18));
    const auto tight = TzOrvane_SettingPanel_PatternButton::layoutFor (132, 36);
    EXPECT_EQ (tight[6].getBottom(), 35);
}

//==============================================================================
TEST_F (SettingPanel, NumberBoxesAndClockMenuAreBoundBothWays)
{
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    auto& various = panel->getVariousSetting();

    setFromHost ("global_transp", 17.0f);
    // Host changes reach the number boxes and the clock menu.
    EXPECT_DOUBLE_EQ (various.getTranspKnob().getValue(), 17.0);
    setFromHost ("global_swing", 0.35f);
    EXPECT_NEAR (various.getSwingKnob().getValue(), 0.35, 1e-6);
    setFromHost ("global_clock", 11.0f);
    // Clock value 11 shows as "1/4".
    EXPECT_EQ (various.getClockMenu().getText(), "1/4");

    // ComboBox ids count from 1 while the parameter holds the item index, so id 6 stores 5.
    // setSelectedId notifies asynchronously by default, which is why settle runs before the check.
    various.getClockMenu().setSelectedId (6);
    settle();
    EXPECT_EQ (various.getClockMenu().getText(), "1/16");
    EXPECT_FLOAT_EQ (get ("global_clock"), 5.0f);

    // Slider::setValue notifies asynchronously by default, so settle runs before the parameter is
    // read.
    various.getTranspKnob().setValue (3.0);
    settle();
    EXPECT_FLOAT_EQ (get ("global_transp"), 3.0f);

    // Eighteen clock choices, from "1/32T" first to "1/1" last.
    ASSERT_EQ (various.getClockMenu().getNumItems(), 18);
    EXPECT_EQ (various.getClockMenu().getItemText (0), "1/32T");
    EXPECT_EQ (various.getClockMenu().getItemText (17), "1/1");
}

TEST_F (SettingPanel, SwingCommitsOnReleaseAndTransposeWhileDragging)
{
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    auto& various = panel->getVariousSetting();
    // Known starting values are set after the panel is built and settled, so the drag starts from
    // them.
    fixture.set ("global_swing", 0.0f);
    fixture.set ("global_transp", 12.0f);
    settle();

    struct Case { juce::Slider* knob; const char* id; bool changesWhileDragging; };
    const Case cases[] { { &various.getSwingKnob(), "global_swing", false },
                         { &various.getTranspKnob(), "global_transp", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& knob = *c.knob;
        const float before = get (c.id);
        // The drag runs 68 pixels straight up, from y = 8 to y = -60, which moves both knobs.
        const juce::Point<float> start (20.0f, 8.0f), end (20.0f, -60.0f);

        knob.mouseDown (paneltest::mouseEvent (knob, start, true, start));
        knob.mouseDrag (paneltest::mouseEvent (knob, end, true, start));
        settle();
        // While the button is still down, only transpose may have written its parameter.
        EXPECT_EQ (get (c.id) != before, c.changesWhileDragging);

        knob.mouseUp (paneltest::mouseEvent (knob, end, true, start));
        settle();
        // After release, both must have written a new value.
        EXPECT_NE (get (c.id), before);
    }
}

//==============================================================================
TEST_F (SettingPanel, ScaleKeyboardShowsThePitchClassesOfTheScale)
{
    // The panel is built first; root and scale then change through the fixture, and settle lets
    // the panel catch up.
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    auto& rootScale = panel->getVariousSetting().getRootScalePanel();

    struct Case { int root, scale; const char* shown; };
    const Case cases[] {
        { 0, 0, "C C# D D# E F F# G G# A A# B" }, // Chromatic
        { 0, 1, "C D E F G A B" },                // C Major
        { 2, 1, "C# D E F# G A B" },              // D Major
    };
    const char* names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    for (const auto& c : cases)
    {
        fixture.set ("global_root", (float) c.root);
        fixture.set ("global_scale", (float) c.scale);
        settle (60);

        juce::StringArray shown;
        // Walks pitch classes 0 to 11 and names each one the panel reports as shown.
        for (int pc = 0; pc < 12; ++pc)
            if (rootScale.isPitchClassShown (pc))
                shown.add (names[pc]);

        EXPECT_EQ (shown.joinIntoString (" "), juce::String (c.shown)) << c.root << " " << c.scale;
        EXPECT_EQ (rootScale.getRootMenu().getText(), juce::String (names[c.root]));
        // The scale menu shows the quantizer's own name for the scale index.
        EXPECT_EQ (rootScale.getScaleMenu().getText(), juce::String (TzScaleQuantizer::getScaleName (c.scale)));
    }

    // Pressed keys are drawn in the settings accent, others in the key colours: D Major (the last
    // case) lights E
    // (a white key) and F# (a black key) but not F or G#.
    const auto image = paneltest::render (rootScale);
    auto& keyboard = rootScale.getKeyboard();
    // A black key is sampled halfway down its rectangle, and a white key four pixels above its
    // bottom, below where the black keys overlap it. The point is then shifted by the keyboard's
    // position into the panel's coordinates.
    auto keyCentre = [&] (int note)
    {
        auto r = keyboard.getRectangleForKey (note);
        const float y = juce::MidiMessage::isMidiNoteBlack (note) ? r.getY() + r.getHeight() * 0.5f
                                                                          : r.getBottom() - 4.0f;
        return keyboard.getPosition() + juce::Point<int> ((int) r.getCentreX(), (int) y);
    };
    // A lit key must be within 8 of the accent, and an unlit key must be more than 40 from it.
    // Notes 4 and 6 are E and F#; notes 5 and 8 are F and G#.
    const juce::Colour accent (0xfff2d58a);
    for (int note : { 4, 6 })
        EXPECT_TRUE (laftest::pixelIs (image, keyCentre (note).x, keyCentre (note).y, accent, 8)) << note;
    for (int note : { 5, 8 })
        EXPECT_FALSE (laftest::pixelIs (image, keyCentre (note).x, keyCentre (note).y, accent, 40)) << note;
}

TEST_F (SettingPanel, RootAndScaleMenusUseTheItemIndexAsValue)
{
    auto panel = makePanel (paneltest::defaultFrame.settingArea);
    auto& rootScale = panel->getVariousSetting().getRootScalePanel();

    // The item index is stored directly: index 11 (B) stores 11, and scale index 23 stores 23.
    rootScale.getRootMenu().setSelectedItemIndex (11);
    rootScale.getScaleMenu().setSelectedItemIndex (23);
    settle();
    EXPECT_FLOAT_EQ (get ("global_root"), 11.0f);
    EXPECT_FLOAT_EQ (get ("global_scale"), 23.0f);

    // 12 has no name; the menu shows nothing rather than a wrong note.
    setFromHost ("global_root", 12.0f);
    // With no item for 12, no item is selected, and the parameter still holds the host's 12.
    EXPECT_EQ (rootScale.getRootMenu().getSelectedItemIndex(), -1);
    EXPECT_FLOAT_EQ (get ("global_root"), 12.0f);
}
