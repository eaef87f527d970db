// Sequencer area: the sequence-type strip, the container, the hexa panel's layout, the lit
// position, note names, pitch knobs, the randomise/reset pair, the multi-slider drawing and the
// value captions.

#include "PanelTestSupport.h"

#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"
#include "Gui/Sequencer/TzOrvane_SeqPanel_SeqModeButton.h"

using paneltest::PanelTest;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Tests for the sequencer area's panels, each built on the shared PanelTest fixture. makePanel
    // wires the container to the fixture's parameters, a command recorder, a step-position Value
    // and the processor's scale-map text, so the tests can act on it from the host, from a control
    // or from the step position and then read back bounds, toggle states, label texts, rendered
    // pixels, recorded commands or parameter values. Layout cases are pinned to the default and
    // smallest editor frames, and static layout helpers are checked against the live children. The
    // drawing test drives the multi-slider with synthetic mouse events and predicts each bar's
    // value with valueAtHeight.
    class SeqPanel : public PanelTest
    {
    protected:
        // The bounds get a zero origin so every child position the tests compare is relative to
        // the panel itself. settle runs after the panel is made visible so that the first layout
        // and any deferred updates have happened before a test reads anything.
        std::unique_ptr<TzOrvane_SeqPanel_Main> makePanel (juce::Rectangle<int> area = paneltest::defaultFrame.seqArea)
        {
            auto panel = std::make_unique<TzOrvane_SeqPanel_Main> (parameters(), commands.runner(), stepPosition,
                                                                   fixture.processor->getSettings().getScaleMapTextValue());
            panel->setBounds (area.withZeroOrigin());
            panel->setVisible (true);
            settle();
            return panel;
        }

        // Records the id and the enum of each command the panel's buttons run; the randomise/reset
        // test reads both lists.
        paneltest::CommandRecorder commands;
        // Starts at 0; the lit-position test assigns to it to move the lit knob unit.
        juce::Value stepPosition { juce::var (0) };
    };

    // The value a JUCE linear vertical slider jumps to when pressed at local height y: its track
    // runs between the thumb radius (at most 12, half the width) from either end.
    // A bar's value range spans its whole height, as the drawn bar does.
    double valueAtHeight (const juce::Slider& slider, float y)
    {
        // Top of the bar maps to 1 and bottom to 0, linearly over the slider's full height, then
        // clamped. For example, a pointer a quarter of the way down a 188-pixel bar (y = 47) gives
        // 1 - 0.25 = 0.75, and a y below the bottom gives a negative value that clamps to 0.
        return juce::jlimit (0.0, 1.0, 1.0 - (double) y / slider.getHeight());
    }
}

//==============================================================================
TEST_F (SeqPanel, SelectorStripShowsHexaLitAndIgnoresClicks)
{
    // A default-constructed strip: only the fifth slot, "HEXA", is lit, and the other four show
    // dashes.
    TzOrvane_SeqPanel_SeqModeButton strip;
    strip.setBounds (paneltest::defaultFrame.modeArea.withZeroOrigin());
    strip.setVisible (true);
    settle();

    const char* texts[] { "----", "----", "----", "----", "HEXA" };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (strip.getSlot (i).getButtonText(), juce::String (texts[i]));
        EXPECT_EQ (strip.getSlot (i).getToggleState(), i == 4);
        // Both flags start true, so the check below fails if they are left unwritten.
        bool clicks = true, childClicks = true;
        strip.getSlot (i).getInterceptsMouseClicks (clicks, childClicks);
        // Neither the slot nor its children take clicks, which is why the hit tests below land on
        // the strip.
        EXPECT_FALSE (clicks || childClicks);
    }

    // A click anywhere on the strip lands on the strip itself, which does nothing with it.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (strip.getComponentAt (strip.getSlot (i).getBounds().getCentre()), &strip);
    // The hit tests leave the selection as it was: slot 4 still lit and the sequence type still 0.
    EXPECT_TRUE (strip.getSlot (4).getToggleState());
    EXPECT_EQ (strip.getSeqType(), 0);

    // The lit slot (bars, wash and bright text) carries more ink than an unlit one; the strip is
    // dark inside and shows the panel colour only in its rounded corners.
    const auto image = paneltest::render (strip);
    // base is the strip's dark interior and the reference for measuring ink; panel is the
    // surrounding colour that shows through the rounded corners.
    const juce::Colour base (0xff0a0a0a), panel (0xff2f3337);
    // The lit slot must carry more than twice the ink of unlit slot 2.
    EXPECT_GT (laftest::inkIn (image, strip.getSlot (4).getBounds(), base),
               2.0 * laftest::inkIn (image, strip.getSlot (2).getBounds(), base));
    // The top-left pixel lies outside the rounded corner, so it must be the panel colour within a
    // tolerance of 2.
    EXPECT_TRUE (laftest::pixelIs (image, 0, 0, panel, 2));
    // Two pixels into slot 2 and one row down is already inside the dark interior.
    EXPECT_TRUE (laftest::pixelIs (image, strip.getSlot (2).getX() + 2, 1, base, 2));
}

TEST_F (SeqPanel, SelectorStripLayout)
{
    // Each case gives the strip size, the expected slot width and the x of each of the five slots;
    // every slot starts at y = 0 and spans the full height.
    struct Case { int w, h, slotWidth; int x[5]; };
    // In the third case the centres are 100 apart, so a 95-wide slot centred on 50 starts at 50 -
    // 47 = 3, and the next one at 103.
    const Case cases[] {
        { 864, 15, 170, { 1, 174, 347, 519, 692 } },   // default editor size
        { 430, 8, 83, { 2, 88, 174, 260, 346 } },      // smallest editor size
        { 500, 40, 95, { 3, 103, 203, 303, 403 } },    // centres 50, 150, 250, 350, 450
    };

    for (const auto& c : cases)
    {
        // slotBoundsFor is static, so the layout is checked without building a component.
        const auto slots = TzOrvane_SeqPanel_SeqModeButton::slotBoundsFor (c.w, c.h);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ (slots[(size_t) k], Rect (c.x[k], 0, c.slotWidth, c.h)) << c.w << " slot " << k;
    }
}

TEST_F (SeqPanel, RandomiseResetPairLayout)
{
    // Each case gives the pair's size and the expected bounds of the first (R) and second (C)
    // button.
    struct Case { int w, h; Rect r, c; };
    // In all four cases the first button starts at x = 0 and the second ends at the right edge.
    // The gap between them is 1 pixel up to 33 wide, and 5 pixels at 100 wide (47 + 5 + 48).
    const Case cases[] {
        { 30, 10, { 0, 0, 14, 10 }, { 15, 0, 15, 10 } },
        { 33, 17, { 0, 0, 16, 17 }, { 17, 0, 16, 17 } },   // default editor size
        { 16, 8, { 0, 0, 7, 8 }, { 8, 0, 8, 8 } },         // smallest editor size
        { 100, 20, { 0, 0, 47, 20 }, { 52, 0, 48, 20 } },
    };

    for (const auto& c : cases)
    {
        // A static helper, so it is checked here on its own and against the live pair in the
        // hexa-panel test.
        const auto buttons = TzOrvane_SeqPanel_RndRstButton::buttonBoundsFor ({ 0, 0, c.w, c.h });
        EXPECT_EQ (buttons[0], c.r) << c.w;
        EXPECT_EQ (buttons[1], c.c) << c.w;
    }
}

//==============================================================================
TEST_F (SeqPanel, HexaPanelLayoutAtTheDefaultAndSmallestEditorSizes)
{
    // Expected bounds, each as its parent reports it: the hexa panel inside the container, and the
    // sub-panels and the pair inside the hexa panel.
    struct Case
    {
        Rect seqArea, hexa, knobPanel, step, step0, knobRange, velo, gate, prob, rndRst;
    };

    // At the default size the hexa panel is inset by one pixel from the 882x230 area, giving
    // 880x228. The behaviour-bar panels share y = 20 and height 188 at the default size, and y =
    // 10 and height 92 at the smallest.
    const Case cases[] {
        { paneltest::defaultFrame.seqArea, { 1, 1, 880, 228 }, { 659, 9, 212, 210 },
          { 11, 20, 129, 188 }, { 146, 20, 180, 188 }, { 332, 20, 129, 188 }, { 467, 20, 64, 188 },
          { 537, 20, 64, 188 }, { 607, 20, 34, 188 }, { 836, 196, 33, 17 } },
        { paneltest::smallestFrame.seqArea, { 1, 1, 436, 112 }, { 326, 4, 106, 104 },
          { 5, 10, 64, 92 }, { 72, 10, 89, 92 }, { 164, 10, 64, 92 }, { 231, 10, 32, 92 },
          { 266, 10, 32, 92 }, { 301, 10, 16, 92 }, { 414, 96, 16, 8 } },
    };

    for (const auto& c : cases)
    {
        // Labels each failure with the area under test, since both cases check the same fields.
        SCOPED_TRACE (c.seqArea.toString());
        auto panel = makePanel (c.seqArea);
        auto& hexa = panel->getHexaPanel();

        EXPECT_EQ (hexa.getBounds(), c.hexa);
        EXPECT_EQ (hexa.getKnobPanel().getBounds(), c.knobPanel);
        EXPECT_EQ (hexa.getStepPanel().getBounds(), c.step);
        EXPECT_EQ (hexa.getStep0Panel().getBounds(), c.step0);
        EXPECT_EQ (hexa.getKnobRangePanel().getBounds(), c.knobRange);
        EXPECT_EQ (hexa.getVeloPanel().getBounds(), c.velo);
        EXPECT_EQ (hexa.getGatePanel().getBounds(), c.gate);
        EXPECT_EQ (hexa.getProbPanel().getBounds(), c.prob);
        EXPECT_EQ (hexa.getRndRstPair().getBounds(), c.rndRst);

        // The pair's buttons must sit exactly where the static helper places them for the pair's
        // own size, which ties the helper to the live component.
        const auto pair = TzOrvane_SeqPanel_RndRstButton::buttonBoundsFor (c.rndRst.withZeroOrigin());
        EXPECT_EQ (hexa.getRndRstPair().getButton (0).getBounds(), pair[0]);
        EXPECT_EQ (hexa.getRndRstPair().getButton (1).getBounds(), pair[1]);
    }
}

TEST_F (SeqPanel, KnobHexagonLayout)
{
    // Called with the knob panel's default size, 212x210.
    const auto layout = TzHexaSeq_KnobPanel::layoutFor (212, 210);
    // 48-pixel units centred on the hexagon's corners and its centre.
    const juce::Point<int> centres[] { { 106, 105 }, { 106, 32 }, { 180, 63 }, { 180, 147 },
                                       { 106, 178 }, { 32, 147 }, { 32, 63 } };
    // Unit 0 is the centre; units 1 to 6 run clockwise from the top corner. Each unit is a 48x48
    // box centred on its point, so unit 1 starts at (82, 8).
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (layout.units[(size_t) i], Rect (centres[i].x - 24, centres[i].y - 24, 48, 48)) << i;
    // The connecting lines are 2 pixels thick at this size.
    EXPECT_FLOAT_EQ (layout.lineThickness, 2.0f);
}

TEST_F (SeqPanel, EveryChildScalesWithTheSequencerArea)
{
    // The container is checked at the sequencer area's default size, and the strip, built on its
    // own, at its 864x15 default.
    auto panel = makePanel();
    EXPECT_TRUE (paneltest::scalesProportionally (*panel, 882, 230, 2, 3));

    TzOrvane_SeqPanel_SeqModeButton strip;
    EXPECT_TRUE (paneltest::scalesProportionally (strip, 864, 15, 3, 2));
}

TEST_F (SeqPanel, ContainerRelaysOutOnlyOnANewSequenceType)
{
    auto panel = makePanel();
    // A freshly built container has nothing pending.
    EXPECT_FALSE (panel->isUpdatePending());

    // Setting the type it already has schedules no relayout.
    panel->setSeqType (0);
    EXPECT_FALSE (panel->isUpdatePending());

    panel->setSeqType (4);
    // A different type marks an update pending, which settle then clears. Afterwards the hexa
    // panel is shown at the same bounds as before.
    EXPECT_TRUE (panel->isUpdatePending());
    settle();
    EXPECT_FALSE (panel->isUpdatePending());
    EXPECT_TRUE (panel->getHexaPanel().isVisible());
    EXPECT_EQ (panel->getHexaPanel().getBounds(), Rect (1, 1, 880, 228));
}

//==============================================================================
TEST_F (SeqPanel, LitPositionFollowsTheStepPosition)
{
    auto panel = makePanel();
    auto& knobs = panel->getHexaPanel().getKnobPanel();
    // No unit is lit until the step position changes, even though it starts at 0.
    EXPECT_EQ (knobs.getLitPosition(), -1);

    struct Case { int position, lit; };
    // Positions past the last unit clamp to 6 and negative ones to 0; for example, 9 lights unit 6
    // and -3 lights unit 0.
    const Case cases[] { { 3, 3 }, { 9, 6 }, { -3, 0 }, { 0, 0 }, { 5, 5 } };

    for (const auto& c : cases)
    {
        // Listeners to a juce::Value are told asynchronously, so settle must run before the check.
        stepPosition = c.position;
        settle();
        EXPECT_EQ (knobs.getLitPosition(), c.lit) << c.position;

        for (int i = 0; i < 7; ++i)
        {
            auto& unit = knobs.getUnit (i);
            const auto colour = unit.getLedLabel().findColour (juce::Label::backgroundColourId);
            // Exactly one unit, the lit one, has its LED background in the lit colour.
            EXPECT_EQ (colour == unit.getLitColour(), i == c.lit) << c.position << " unit " << i;
        }
    }
}

TEST_F (SeqPanel, NoteNamesFollowTheKnobAndTheScaleMap)
{
    struct Case { const char* mapText; int knobValue; const char* name; };
    // Going by the cases, the map text reads as from_to pairs. In the fourth case 3 is paired with
    // 2, so a knob at 3 (D#) is named D.
    const Case cases[] {
        { "", 12, "C" },                 // 12 is pitch class 0
        { "", 7, "G" },
        { "1_0", 1, "C" },               // the map sends C# to C
        { "0_0_1_0_2_2_3_2_4_4", 3, "D" },
        { "0_0_1_0", 2, "D" },           // pitch classes the text leaves out keep their name
    };

    for (const auto& c : cases)
    {
        TzHexaSeq_KnobUnit unit;
        unit.setMapText (c.mapText);
        // A 0-12 range with step 1 keeps the knob on whole numbers and makes 12 reachable.
        unit.getKnob().setRange (0.0, 12.0, 1.0);
        unit.getKnob().setValue (c.knobValue);
        settle (10);
        EXPECT_EQ (unit.getNoteLabel().getText(), juce::String (c.name)) << c.mapText << " / " << c.knobValue;
    }
}

TEST_F (SeqPanel, PitchKnobsAreBoundAndNamedThroughTheProcessorsScale)
{
    fixture.set ("global_root", 0.0f);
    // The scale is set before the panel is built, so the panel picks it up through the processor's
    // scale-map text.
    fixture.set ("global_scale", 1.0f);   // C Major: C# plays as C
    auto panel = makePanel();
    auto& knobs = panel->getHexaPanel().getKnobPanel();

    // A host change to step 3's pitch moves the knob to 1, and the scale names it C.
    setFromHost ("hexa_pitch_step3", 1.0f);
    settle();
    EXPECT_DOUBLE_EQ (knobs.getUnit (3).getKnob().getValue(), 1.0);
    EXPECT_EQ (knobs.getUnit (3).getNoteLabel().getText(), "C");

    // The other direction: moving knob 5 writes the parameter, and 9 keeps its own name, A, in C
    // Major.
    knobs.getUnit (5).getKnob().setValue (9.0);
    settle();
    EXPECT_FLOAT_EQ (get ("hexa_pitch_step5"), 9.0f);
    EXPECT_EQ (knobs.getUnit (5).getNoteLabel().getText(), "A");

    // A double-click returns the knob to 0.3, which the whole-number pitch turns into 0.
    auto& knob = knobs.getUnit (5).getKnob();
    knob.mouseDoubleClick (paneltest::mouseEvent (knob, knob.getLocalBounds().getCentre().toFloat(), true, {}, 2));
    settle();
    EXPECT_FLOAT_EQ (get ("hexa_pitch_step5"), 0.0f);

    // The LED labels show the unit indices 0 to 6.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (knobs.getUnit (i).getLedLabel().getText(), juce::String (i));
}

TEST_F (SeqPanel, RandomiseAndResetRunTheirCommands)
{
    auto panel = makePanel();
    auto& pair = panel->getHexaPanel().getRndRstPair();

    // The first button reads R (randomise) and the second C (reset).
    EXPECT_EQ (pair.getButton (0).getButtonText(), "R");
    EXPECT_EQ (pair.getButton (1).getButtonText(), "C");

    // triggerClick posts the click asynchronously in JUCE, so settle runs before the recorder is
    // read.
    pair.getButton (0).triggerClick();
    pair.getButton (1).triggerClick();
    settle();
    // Both the string ids and the enum values are recorded, in click order.
    EXPECT_EQ (commands.ids.joinIntoString (","), "rnd_hexa_pitch,rst_hexa_pitch");
    EXPECT_EQ (commands.commands, (std::vector<TzEditorCommand> { TzEditorCommand::randomizeHexaPitch, TzEditorCommand::resetHexaPitch }));
}

//==============================================================================
TEST_F (SeqPanel, DrawingAcrossTheStepBehaviourBars)
{
    auto panel = makePanel();
    auto& multi = panel->getHexaPanel().getStepPanel().getMultiSlider();
    // Five columns, which the cases below address as columns 0 to 4 (parameters hexa_stepbehave1
    // to 5).
    ASSERT_EQ (multi.getNumColumns(), 5);

    // The x-centre of a column's slider in the multi-slider's coordinates, where every event in
    // this test is placed.
    auto columnX = [&multi] (int column)
    {
        return (float) multi.getSlider (column).getBounds().getCentreX();
    };

    // Each kind calls the matching mouse handler; column picks the x, and y is in the
    // multi-slider's coordinates.
    struct Event { enum Kind { down, drag, up, move } kind; int column; float y; };
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        std::array<bool, 5> changed;
    };

    // The second case jumps from column 0 straight to column 2, and column 1 stays unchanged, so
    // only the bar under each event is set. The third case moves without a button and must change
    // nothing.
    const Case cases[] {
        { "press on the left quarter and drag to the right end",
          { { Event::down, 0, 30.0f }, { Event::drag, 1, 50.0f }, { Event::drag, 2, 70.0f },
            { Event::drag, 3, 90.0f }, { Event::drag, 4, 110.0f }, { Event::up, 4, 110.0f } },
          { true, true, true, true, true } },
        { "a fast drag skips a bar",
          { { Event::down, 0, 100.0f }, { Event::drag, 2, 20.0f }, { Event::up, 2, 20.0f } },
          { true, false, true, false, false } },
        { "moving without a button held",
          { { Event::move, 0, 20.0f }, { Event::move, 3, 120.0f }, { Event::move, 4, 60.0f } },
          { false, false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every bar is reset to 0.5 before each case, so "changed" means "differs from 0.5".
        for (int i = 1; i <= 5; ++i)
            setFromHost ("hexa_stepbehave" + juce::String (i), 0.5f);

        std::array<double, 5> expected { 0.5, 0.5, 0.5, 0.5, 0.5 };
        // Every event reports the first event's position as its mouse-down point, as a real drag
        // does.
        const juce::Point<float> downAt (columnX (c.events.front().column), c.events.front().y);

        for (const auto& e : c.events)
        {
            const juce::Point<float> at (columnX (e.column), e.y);
            // Only move events are sent without a button held.
            const bool held = e.kind != Event::move;
            const auto event = paneltest::mouseEvent (multi, at, held, downAt);

            switch (e.kind)
            {
                case Event::down: multi.mouseDown (event); break;
                case Event::drag: multi.mouseDrag (event); break;
                case Event::up:   multi.mouseUp (event); break;
                case Event::move: multi.mouseMove (event); break;
            }

            if (held)
            {
                auto& slider = multi.getSlider (e.column);
                // A held event sets the bar under it to the value at that height, converted to the
                // slider's local y. A later event on the same column overwrites the earlier
                // expectation.
                expected[(size_t) e.column] = valueAtHeight (slider, e.y - (float) slider.getY());
            }
        }
        settle();

        for (int i = 0; i < 5; ++i)
        {
            const float value = get ("hexa_stepbehave" + juce::String (i + 1));
            EXPECT_NEAR (value, expected[(size_t) i], 1e-4) << "bar " << i;
            // Ties the changed flags to the values: a bar counts as changed only if it moved off
            // 0.5.
            EXPECT_EQ (std::abs (value - 0.5f) > 1e-4f, c.changed[(size_t) i]) << "bar " << i;
        }
    }
}

TEST_F (SeqPanel, TargetBarFollowsTheColumnEdges)
{
    // A stand-alone multi-slider with five columns at 127x146.
    TzHexaSeq_MultiSlider multi (5);
    multi.setSize (127, 146);

    // Columns 25 wide starting at x = 1; an x left of a column's edge still belongs to the one
    // before it, and x = 0 (left of every edge) to the first.
    struct Case { float x; int column; };
    // The column edges fall at x = 1, 26, 51, 76 and 101, so 25.9 still belongs to column 0. 126
    // is the last column's right edge, and it maps to column 4.
    const Case cases[] { { 0.0f, 0 }, { 25.9f, 0 }, { 26.0f, 1 }, { 75.0f, 2 }, { 101.0f, 4 }, { 126.0f, 4 } };
    for (const auto& c : cases)
        EXPECT_EQ (multi.columnAt (c.x), c.column) << c.x;

    // A one-pixel inset on every side leaves 125 = 5 x 25 pixels of width and 146 - 2 = 144 of
    // height.
    const auto layout = TzHexaSeq_MultiSlider::layoutFor (127, 146, 5);
    EXPECT_EQ (layout.columns[0], Rect (1, 1, 25, 144));
    EXPECT_EQ (layout.columns[4], Rect (101, 1, 25, 144));
}

TEST_F (SeqPanel, ValueCaptionsShowTheBarValues)
{
    // These are set before the panel is built, so the first assertions check the captions the
    // panel starts with.
    fixture.set ("hexa_prob1", 0.0f);
    fixture.set ("hexa_gaterange2", 0.5f);
    fixture.set ("hexa_velorange1", 0.25f);
    auto panel = makePanel();
    auto& hexa = panel->getHexaPanel();

    // Going by the cases, probability and gate show the value times 100, and velocity shows the
    // value times 127 with the fraction dropped. For example, 0.25 x 127 = 31.75 shows as 31, and
    // 0.5 x 127 = 63.5 as 63.
    EXPECT_EQ (hexa.getProbPanel().getCaptions().joinIntoString (","), "0");
    EXPECT_EQ (hexa.getGatePanel().getCaptions().joinIntoString (","), "0,50");
    // hexa_velorange2 is left as it is here and shows 127.
    EXPECT_EQ (hexa.getVeloPanel().getCaptions().joinIntoString (","), "31,127");

    struct Case { const char* id; float value; TzHexaSeq_BehavePanelBase* panel; const char* captions; };
    const Case cases[] {
        { "hexa_velorange2", 0.5f, &hexa.getVeloPanel(), "31,63" },
        { "hexa_gaterange1", 0.2f, &hexa.getGatePanel(), "20,50" },
        { "hexa_prob1", 1.0f, &hexa.getProbPanel(), "100" },
    };

    for (const auto& c : cases)
    {
        setFromHost (c.id, c.value);
        // The caption is compared right after the host change, with no settle in between.
        EXPECT_EQ (c.panel->getCaptions().joinIntoString (","), juce::String (c.captions)) << c.id;
    }

    // The fixed captions never change.
    EXPECT_EQ (hexa.getStepPanel().getCaptions().joinIntoString (" "), "> < = ? 0");
    // The step-behaviour and knob-range panels show fixed labels, unlike the value panels above.
    EXPECT_EQ (hexa.getKnobRangePanel().getCaptions().joinIntoString (" "), "-2 -1 0 +1 +2");
    // The Step 0 panel's title contains literal double quotes around the 0.
    EXPECT_EQ (hexa.getStep0Panel().getTitle(), "Step \"0\" Behavior");
}
