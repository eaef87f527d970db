// Pattern chainer and MIDI key control pages: layout, the lit chain slot and the dimmed slots
// beyond the chain size, the command buttons, the page toggle and the MIDI key legend.

#include "PanelTestSupport.h"

#include "Gui/Settings/TzOrvane_SettingPanel_PatternChainnerMidiKey.h"

using paneltest::PanelTest;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Fixture that builds the combined chainer and MIDI key settings panel on its own, with a
    // command recorder standing in for the editor's command runner and a local value standing in
    // for the playing chain slot.
    class ChainerPanel : public PanelTest
    {
    protected:
        // The left half of the settings band at the default editor size is 450 x 98.
        std::unique_ptr<TzOrvane_SettingPanel_PatternChainnerMidiKey> makePanel (int width = 450, int height = 98)
        {
            // The panel is handed the recorder's runner and chainerSlot, so each test can read
            // back the commands a button runs and move the lit slot without a host playing.
            auto panel = std::make_unique<TzOrvane_SettingPanel_PatternChainnerMidiKey> (parameters(), commands.runner(), chainerSlot);
            panel->setSize (width, height);
            panel->setVisible (true);
            // Settling before returning lets layout and any queued updates finish, so the tests
            // see final bounds and values straight after construction.
            settle();
            return panel;
        }

        paneltest::CommandRecorder commands;
        // Starts at slot 0; assigning another number to it is how the tests move the playing slot.
        juce::Value chainerSlot { juce::var (0) };
    };
}

//==============================================================================
TEST_F (ChainerPanel, LayoutAtDefaultSize)
{
    auto panel = makePanel();
    auto& page = panel->getChainerPanel();

    // The toggle sits at x 10 to 58, and the page starts four pixels later at 62, taking the
    // remaining 450 - 62 = 388 pixels of width and the full height.
    EXPECT_EQ (panel->getPageToggle().getBounds(), Rect (10, 30, 48, 38));
    EXPECT_EQ (page.getBounds(), Rect (62, 0, 388, 98));
    // Both pages share one rectangle and are shown one at a time, so their bounds must match.
    EXPECT_EQ (panel->getMidiKeyPanel().getBounds(), page.getBounds());

    EXPECT_EQ (page.getPatternSelector().getBounds(), Rect (14, 43, 132, 37));
    EXPECT_EQ (page.getCopyButton().getBounds(), Rect (98, 18, 24, 15));
    EXPECT_EQ (page.getPasteButton().getBounds(), Rect (123, 18, 24, 15));
    EXPECT_EQ (page.getChainUnit().getBounds(), Rect (154, 43, 224, 37));
    EXPECT_EQ (page.getChainerToggle().getBounds(), Rect (217, 17, 17, 17));
    EXPECT_EQ (page.getSizeMenu().getBounds(), Rect (242, 17, 47, 17));
    EXPECT_EQ (page.getSpeedMenu().getBounds(), Rect (295, 17, 81, 17));

    auto& unit = page.getChainUnit();
    EXPECT_EQ (unit.getSlotLabel (0).getBounds(), Rect (8, 6, 13, 14));
    // Slots are 13 pixels apart from x 8, so slot 15 starts at 8 + 15 * 13 = 203; the LED strip
    // spans all 16 slots, 16 * 13 = 208 pixels wide.
    EXPECT_EQ (unit.getSlotMenu (15).getBounds(), Rect (203, 23, 13, 14));
    EXPECT_EQ (unit.getLedStrip(), Rect (8, 0, 208, 3));

    // Checks that resizing the panel scales these same bounds in proportion to the 450 x 98
    // reference size.
    EXPECT_TRUE (paneltest::scalesProportionally (*panel, 450, 98, 2, 3));
}

//==============================================================================
TEST_F (ChainerPanel, PlayingSlotIsLit)
{
    auto panel = makePanel();
    auto& unit = panel->getChainerPanel().getChainUnit();
    const juce::Colour pattern (0xfff19ca7), base (0xff0a0a0a);
    // The expected colours are built the same way the unit is expected to draw: the brightened
    // pattern colour at 0.9 alpha over the dark base for the lit LED, and the plain colour at 0.18
    // alpha for the others.
    const auto lit = base.overlaidWith (pattern.brighter (0.1f).withAlpha (0.9f));
    const auto unlit = base.overlaidWith (pattern.withAlpha (0.18f));

    // The order covers both ends of the strip and then steps back to a lower slot, so an LED left
    // lit from an earlier slot would fail the check.
    for (int slot : { 0, 5, 15, 3 })
    {
        chainerSlot = slot;
        settle();
        EXPECT_EQ (unit.getCurrentSlot(), slot);

        const auto image = paneltest::render (unit);
        for (int i = 0; i < TzPatternChainnerUnit::numSlots; ++i)
        {
            const auto centre = unit.getLedArea (i).getCentre();
            // Each LED's centre pixel is compared within a tolerance of 4 against the lit colour
            // for the playing slot and the unlit colour for every other slot.
            EXPECT_TRUE (laftest::pixelIs (image, centre.x, centre.y, i == slot ? lit : unlit, 4))
                << "slot " << slot << ", led " << i;
        }
    }
}

TEST_F (ChainerPanel, SlotsBeyondTheChainSizeAreDimmed)
{
    auto panel = makePanel();
    auto& page = panel->getChainerPanel();
    auto& unit = page.getChainUnit();

    struct Case { float size; int fullSlots; };
    // The parameter counts from zero, so a size of 3 leaves 4 full slots and the smallest size of
    // 0 still leaves one.
    const Case cases[] { { 3.0f, 4 }, { 15.0f, 16 }, { 0.0f, 1 } };

    for (const auto& c : cases)
    {
        setFromHost ("chainer_size", c.size);
        EXPECT_EQ (page.getSizeMenu().getText(), "Size " + juce::String (c.fullSlots));

        for (int i = 0; i < TzPatternChainnerUnit::numSlots; ++i)
        {
            const float expected = i < c.fullSlots ? 1.0f : TzPatternChainnerUnit::dimmedAlpha;
            EXPECT_FLOAT_EQ (unit.getSlotLabel (i).getAlpha(), expected) << c.size << " " << i;
            EXPECT_FLOAT_EQ (unit.getSlotMenu (i).getAlpha(), expected) << c.size << " " << i;
            // Dimmed slots only change alpha; they stay enabled, so steps beyond the chain size
            // can still be edited.
            EXPECT_TRUE (unit.getSlotMenu (i).isEnabled());
        }
    }

    // Choosing in the menu does the same and writes the parameter.
    page.getSizeMenu().setSelectedId (8);
    settle();
    EXPECT_FLOAT_EQ (get ("chainer_size"), 7.0f);
    EXPECT_FLOAT_EQ (unit.getSlotMenu (7).getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (unit.getSlotMenu (8).getAlpha(), TzPatternChainnerUnit::dimmedAlpha);
    static_assert (TzPatternChainnerUnit::dimmedAlpha < 1.0f, "dimmed slots are drawn fainter than full ones");
}

TEST_F (ChainerPanel, ChainControlsAreBoundBothWays)
{
    auto panel = makePanel();
    auto& page = panel->getChainerPanel();
    auto& unit = page.getChainUnit();

    // Speed menu id 4 maps to parameter value 3, following the same id = value + 1 rule as the
    // size and slot menus.
    page.getSpeedMenu().setSelectedId (4);   // the first "--------"
    page.getChainerToggle().triggerClick();
    // Slot menu 2 is bound to chainer_step3, and id 12 becomes step value 11.
    unit.getSlotMenu (2).setSelectedId (12);
    settle();
    EXPECT_FLOAT_EQ (get ("chainer_speed"), 3.0f);
    EXPECT_FLOAT_EQ (get ("chainer_onoff"), 1.0f);
    EXPECT_FLOAT_EQ (get ("chainer_step3"), 11.0f);

    setFromHost ("chainer_speed", 0.0f);
    setFromHost ("chainer_onoff", 0.0f);
    // Slot menu 15 follows chainer_step16, so the host value 6 shows as the text "7".
    setFromHost ("chainer_step16", 6.0f);
    EXPECT_EQ (page.getSpeedMenu().getText(), "Every 4step");
    EXPECT_FALSE (page.getChainerToggle().getToggleState());
    EXPECT_EQ (unit.getSlotMenu (15).getText(), "7");
}

TEST_F (ChainerPanel, CopyAndPasteRunTheirCommands)
{
    auto panel = makePanel();
    auto& page = panel->getChainerPanel();

    page.getCopyButton().triggerClick();
    // Pressing pattern button 4 between copy and paste changes the selected pattern, which the
    // pattern_snapshot parameter reports as 4.
    page.getPatternSelector().getButton (4).triggerClick();
    settle();
    page.getPasteButton().triggerClick();
    settle();

    // The recorder keeps both the string ids and the command values in the order the buttons ran
    // them.
    EXPECT_EQ (commands.ids.joinIntoString (","), "copy_pattern,paste_pattern");
    EXPECT_EQ (commands.commands, (std::vector<TzEditorCommand> { TzEditorCommand::copyPattern, TzEditorCommand::pastePattern }));
    EXPECT_FLOAT_EQ (get ("pattern_snapshot"), 4.0f);
}

TEST_F (ChainerPanel, PageToggleSwitchesPagesAndKeepsParameters)
{
    // Setting a non-default chain size before the panel exists shows whether switching pages
    // resets it.
    fixture.set ("chainer_size", 5.0f);
    auto panel = makePanel();

    EXPECT_TRUE (panel->getChainerPanel().isVisible());
    EXPECT_FALSE (panel->getMidiKeyPanel().isVisible());

    for (bool midiPage : { true, false })
    {
        // The first click shows the MIDI key page and the second returns to the chainer page.
        panel->getPageToggle().triggerClick();
        settle();
        EXPECT_EQ (panel->getMidiKeyPanel().isVisible(), midiPage);
        EXPECT_EQ (panel->getChainerPanel().isVisible(), ! midiPage);
        EXPECT_FLOAT_EQ (get ("chainer_size"), 5.0f);
    }
}

//==============================================================================
TEST_F (ChainerPanel, MidiKeyToggleFadesTheLegendAndFollowsTheParameter)
{
    auto panel = makePanel();
    auto& midi = panel->getMidiKeyPanel();

    // With MIDI key input off, the legend keyboard is drawn at about 0.3 alpha; turning it on
    // raises it to full alpha.
    EXPECT_NEAR (midi.getKeyboard().getAlpha(), 0.3f, 0.005f);

    midi.getToggle().triggerClick();
    settle();
    EXPECT_FLOAT_EQ (get ("midiinput_input"), 1.0f);
    EXPECT_NEAR (midi.getKeyboard().getAlpha(), 1.0f, 0.005f);

    setFromHost ("midiinput_input", 0.0f);
    EXPECT_FALSE (midi.getToggle().getToggleState());
    EXPECT_NEAR (midi.getKeyboard().getAlpha(), 0.3f, 0.005f);
}

TEST_F (ChainerPanel, PlayingTheLegendChangesNoParameter)
{
    auto panel = makePanel();
    auto& midi = panel->getMidiKeyPanel();

    juce::Array<float> before;
    // Every parameter's value is recorded before the keys are pressed, so any change made by the
    // legend shows up in the comparison below.
    for (auto* parameter : fixture.processor->getParameters())
        before.add (parameter->getValue());

    // A press on a legend key turns the note on in the legend's own keyboard state (pointer
    // hit-testing needs a desktop window, so the press is made on the state directly).
    auto& state = midi.getKeyboardState();
    for (int note : { 36, 47, 60, 84 })
    {
        state.noteOn (1, note, 1.0f);
        // Each note is held for a few message loops before release, giving listeners of the
        // keyboard state time to react.
        settle (5);
        state.noteOff (1, note, 0.0f);
    }
    settle();

    int i = 0;
    for (auto* parameter : fixture.processor->getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), before[i++]);

    // The legend draws pressed keys the same as released ones: both overlay colours are clear.
    auto& keyboard = midi.getKeyboard();
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId).getAlpha(), 0);
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId).getAlpha(), 0);
}

TEST_F (ChainerPanel, KeyZoneCaptionsSpanTheirKeysAtAnySize)
{
    auto panel = makePanel();
    auto& midi = panel->getMidiKeyPanel();

    for (auto size : { juce::Point<int> (388, 98), juce::Point<int> (194, 49), juce::Point<int> (1000, 240) })
    {
        midi.setSize (size.x, size.y);
        const auto& layout = midi.getLayout();
        auto& keyboard = midi.getKeyboard();
        const float k = (float) layout.keyWidth;
        SCOPED_TRACE (size.toString());

        EXPECT_EQ (keyboard.getKeyWidth(), k);
        EXPECT_FLOAT_EQ (keyboard.getRectangleForKey (36).getX(), 0.0f);
        // From note 36 the keys are counted in white keys: 36 to 47 is one octave of 7, note 60
        // starts two octaves (14 keys) in, and note 84 ends after 29 keys, four octaves plus its
        // own key.
        EXPECT_FLOAT_EQ (keyboard.getRectangleForKey (47).getRight(), 7.0f * k);
        EXPECT_FLOAT_EQ (keyboard.getRectangleForKey (60).getX(), 14.0f * k);
        EXPECT_FLOAT_EQ (keyboard.getRectangleForKey (84).getRight(), 29.0f * k);

        // The captions sit one pixel right of the keyboard; the pattern change caption covers the
        // 7 keys of 36 to 47 and the transpose caption starts at note 60 and covers its 15 white
        // keys plus two pixels.
        EXPECT_EQ (layout.patternChange.getX(), keyboard.getX() + 1);
        EXPECT_EQ (layout.patternChange.getWidth(), 7 * layout.keyWidth);
        EXPECT_EQ (layout.transpose.getX(), keyboard.getX() + 1 + 14 * layout.keyWidth);
        EXPECT_EQ (layout.transpose.getWidth(), 15 * layout.keyWidth + 2);
    }

    // layoutFor computes the page layout from a size alone, without a component, so the default
    // rectangles can be checked directly.
    const auto atDefault = TzMidiKeyCtrlPanel::layoutFor (388, 98);
    EXPECT_EQ (atDefault.keyboard, Rect (15, 36, 359, 25));
    EXPECT_EQ (atDefault.patternChange, Rect (16, 69, 84, 13));
    EXPECT_EQ (atDefault.toggle, Rect (14, 12, 17, 17));

    // A very narrow page still gets keys two pixels wide.
    EXPECT_EQ (TzMidiKeyCtrlPanel::layoutFor (30, 98).keyWidth, 2);
}
