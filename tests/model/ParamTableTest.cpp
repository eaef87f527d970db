/*
 * Checks the parameter table against the designed rows, then follows it into the places that use
 * it: the processor's parameter state as a host sees it, the text conversion in tzparamtext, and
 * the per-pattern records of the Hexa sequencer unit. TzParamTable gives each index an id, a name,
 * a range and a default. The processor's parameters must agree with it index for index.
 * tzparamtext turns values into shown text and reads typed text back, and TzOrvane_SeqUnit_Hexa
 * stores the per-pattern values. Each test builds its own table, fixture or unit, so no state
 * carries from one test to the next.
 */
#include "Model/TzParamTable.h"
#include "Model/TzParamText.h"
#include "Model/TzPatternStore.h"
#include "Engine/TzOrvane_SeqUnit_Hexa.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// One expected row. end and interval are the range's end and step, and an interval of 0 marks a
// continuous parameter; the range's start and skew are checked against the fixed 0 and 1 in the
// test.
struct Row
{
    int index;
    const char* id;
    const char* name;
    float end, interval, defaultValue;
};

// Every distinct row of the parameter table, including the first and last of each numbered run.
const Row expectedRows[] {
    { 0, "seqtype", "Seq Type", 4, 1, 0 },
    { 1, "hexa_pitch_step0", "Hexa Pitch0", 12, 1, 0 },
    { 7, "hexa_pitch_step6", "Hexa Pitch6", 12, 1, 0 },
    { 8, "hexa_stepbehave1", "Hexa StepBehave1", 1, 0, 0.5f },
    { 12, "hexa_stepbehave5", "Hexa StepBehave5", 1, 0, 0.5f },
    { 13, "hexa_step0behave1", "Hexa Step 0 Behave1", 1, 0, 0.5f },
    { 19, "hexa_step0behave7", "Hexa Step 0 Behave7", 1, 0, 0.5f },
    { 20, "hexa_knobrange1", "Hexa KnobRange1", 1, 0, 0 },
    { 21, "hexa_knobrange2", "Hexa KnobRange2", 1, 0, 0 },
    { 22, "hexa_knobrange3", "Hexa KnobRange3", 1, 0, 1 },
    { 23, "hexa_knobrange4", "Hexa KnobRange4", 1, 0, 0 },
    { 24, "hexa_knobrange5", "Hexa KnobRange5", 1, 0, 0 },
    { 25, "hexa_velorange1", "Hexa VeloRange1", 1, 0, 0 },
    { 26, "hexa_velorange2", "Hexa VeloRange2", 1, 0, 1 },
    { 27, "hexa_gaterange1", "Hexa GateRange1", 1, 0, 0 },
    { 28, "hexa_gaterange2", "Hexa GateRange2", 1, 0, 1 },
    { 29, "hexa_prob1", "Hexa Prob", 1, 0, 1 },
    { 30, "pattern_snapshot", "Pattern Snapshot", 11, 1, 0 },
    { 31, "chainer_onoff", "Chainer OnOff", 1, 1, 0 },
    { 32, "chainer_size", "Chainer Size", 15, 1, 3 },
    { 33, "chainer_speed", "Chainer Speed", 5, 1, 2 },
    { 34, "chainer_step1", "Chainer Step1", 11, 1, 0 },
    { 49, "chainer_step16", "Chainer Step16", 11, 1, 0 },
    { 50, "midiinput_input", "MidiInput OnOff", 1, 1, 0 },
    { 51, "midi_mute", "Midi Mute", 1, 1, 0 },
    { 52, "global_goct", "Global Oct", 5, 1, 2 },
    { 53, "global_transp", "Transpose", 24, 1, 12 },
    { 54, "global_swing", "Swing", 1, 0, 0 },
    { 55, "global_root", "Root Note", 12, 1, 0 },
    { 56, "global_scale", "Note Scale", 23, 1, 0 },
    { 57, "global_clock", "Global Clock", 17, 1, 5 },
};
} // namespace

// Only the listed rows are checked here; the rows between the ends of each numbered run are
// covered by NumberedRunsAreContiguous.
TEST (ParameterTable, MatchesTheDesignedRows)
{
    TzParamTable table;
    for (const auto& row : expectedRows)
    {
        // Attaches the id to every failure inside this iteration, so a mismatch names its row.
        SCOPED_TRACE (row.id);
        EXPECT_EQ (table.getId (row.index), row.id);
        EXPECT_EQ (table.getName (row.index), row.name);
        EXPECT_EQ (table.getRange (row.index).start, 0.0f);
        EXPECT_EQ (table.getRange (row.index).end, row.end);
        EXPECT_EQ (table.getRange (row.index).interval, row.interval);
        // A skew of 1 keeps the normalised mapping linear, which the scaling test below relies on.
        EXPECT_EQ (table.getRange (row.index).skew, 1.0f);
        EXPECT_EQ (table.getDefault (row.index), row.defaultValue);
    }
}

TEST (ParameterTable, NumberedRunsAreContiguous)
{
    TzParamTable table;
    // prefix and firstNumber build the ids, and firstIndex is the table row of the first one. For
    // example, the knob-range run covers rows 20 to 24 with ids hexa_knobrange1 to
    // hexa_knobrange5, while the pitch run alone numbers from 0.
    struct Run { const char* prefix; int firstIndex, firstNumber, count; };
    const Run runs[] { { "hexa_pitch_step", 1, 0, 7 }, { "hexa_stepbehave", 8, 1, 5 }, { "hexa_step0behave", 13, 1, 7 },
                       { "hexa_knobrange", 20, 1, 5 }, { "chainer_step", 34, 1, 16 } };
    for (const auto& run : runs)
        for (int k = 0; k < run.count; ++k)
            EXPECT_EQ (table.getId (run.firstIndex + k), run.prefix + juce::String (run.firstNumber + k));
}

TEST (ParameterModel, HostSeesAllParametersInOrderWithDefaultsAndLabels)
{
    tztest::ProcessorFixture f;
    // The test takes the host's parameter list to be in table order, so params[i] stands for table
    // row i.
    const auto& params = f.processor->getModel().getParameterState().processor.getParameters();
    // ASSERT rather than EXPECT, so the loop below never indexes past the list.
    ASSERT_EQ (params.size(), TzParamTable::numParameters);

    TzParamTable table;
    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        // A parameter that is not ranged casts to null, and the ASSERT ends the test before it is
        // dereferenced.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), table.getId (i));
        // A limit of 100 characters is longer than any name in the table, so no name is cut short.
        EXPECT_EQ (p->getName (100), table.getName (i));
        EXPECT_EQ (p->getLabel(), tzparamtext::unitFor (i));
        EXPECT_TRUE (p->isAutomatable());
        // Turns the normalised current value back into table units; on a fresh fixture it must
        // equal the row's default.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValue()), table.getDefault (i));
    }
    EXPECT_EQ (f.processor->getModel().getParameterState().state.getType().toString(), "TZORVANEFREE");
}

TEST (ParameterModel, NormalisedWritesScaleByRangeEndAndSnapSteppedValues)
{
    tztest::ProcessorFixture f;
    // With start 0 and skew 1, a normalised write lands at value × range end: for hexa_pitch_step0
    // (end 12), 0.5 × 12 = 6.
    f.processor->getModel().setParameterNormalised (1, 0.5f);
    EXPECT_EQ (f.get ("hexa_pitch_step0"), 6.0f);

    // 1.0 × 11 reaches pattern_snapshot's range end exactly.
    f.processor->getModel().setParameterNormalised (30, 1.0f);
    EXPECT_EQ (f.get ("pattern_snapshot"), 11.0f);

    f.processor->getModel().setParameterNormalised (53, 0.37f); // 8.88 semitones snaps to 9
    EXPECT_EQ (f.get ("global_transp"), 9.0f);

    f.processor->getModel().setParameterNormalised (54, 0.37f); // continuous
    EXPECT_FLOAT_EQ (f.get ("global_swing"), 0.37f);
}

// What VST3 and LV2 hosts show goes through the parameter's getText and getValueForText. Every
// step of every stepped parameter reads back as itself, apart from the two values that only a host
// can reach and that act as another one: root 12 plays as C, chainer speeds 3 to 5 as 16 steps.
TEST (ParameterText, EveryValueReadsBackThroughItsText)
{
    tztest::ProcessorFixture f;
    const auto& params = f.processor->getModel().getParameterState().processor.getParameters();
    TzParamTable table;

    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        const auto& range = table.getRange (i);

        // Stepped parameters are tried at every whole value from 0 to the range end; continuous
        // ones are tried at six fixed points spread across 0 to 1.
        juce::Array<float> values;
        if (range.interval > 0.0f)
            for (float v = 0.0f; v <= range.end; v += 1.0f)
                values.add (v);
        else
            values.addArray ({ 0.0f, 0.01f, 0.35f, 0.5f, 0.99f, 1.0f });

        for (const auto v : values)
        {
            // The value goes through the normalised form, as a host would pass it, before it is
            // shown.
            const auto text = p->getText (p->convertTo0to1 (v), 0);
            SCOPED_TRACE (table.getId (i) + " at " + juce::String (v) + " shows " + text);
            EXPECT_TRUE (text.isNotEmpty());

            float expected = v;
            // Root 12 shows as C and reads back as 0. Chainer speeds above 2 read back as 2; for
            // instance speed 4 shows "16", which parses to 2.
            if (i == TzParamTable::globalRoot && v == 12.0f)           expected = 0.0f;
            if (i == TzParamTable::chainerSpeed && v > 2.0f)           expected = 2.0f;
            // Velocity text holds whole MIDI steps, so the read-back value is rounded to a
            // multiple of 1/127: 0.35 × 127 = 44.45 rounds to 44, and 44/127 ≈ 0.3465 is the
            // expected value.
            if (TzParamTable::row (i).text == TzParamTextForm::velocity) expected = (float) juce::roundToInt (127.0f * v) / 127.0f;

            EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (text)), expected, 1.0e-6f);

            const auto unit = tzparamtext::unitFor (i);
            if (unit.isNotEmpty())
            {
                // Text with its unit appended, as a host may pass it back, must parse to the same
                // value.
                EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (text + " " + unit)), expected, 1.0e-6f);
            }
        }
    }
}

TEST (ParameterText, ShowsTheEditorsNamesAndReadsTypedText)
{
    struct Case { int index; float value; const char* text; };
    // Calls textForValue directly, without going through a parameter object.
    const Case shown[] {
        { 57, 5, "1/16" }, { 57, 1, "1/64D" }, { 57, 17, "1/1" }, { 56, 1, "Major" }, { 56, 23, "Ichikosucho" },
        { 55, 1, "C#" }, { 55, 11, "B" }, { 53, 12, "0" }, { 53, 15, "+3" }, { 53, 0, "-12" },
        { 52, 2, "0" }, { 52, 4, "+2" }, { 30, 0, "1" }, { 49, 11, "12" }, { 32, 15, "16" },
        { 33, 0, "4" }, { 33, 4, "16" }, { 31, 1, "On" }, { 51, 0, "Off" }, { 54, 0.35f, "35" },
        { 1, 0, "C" }, { 7, 12, "C+1" }, { 25, 1, "127" }, { 0, 4, "HEXA" }, { 0, 0, "Type 1" },
    };
    for (const auto& c : shown)
        EXPECT_EQ (tzparamtext::textForValue (c.index, c.value), c.text) << c.index << " at " << c.value;

    // Parsing ignores case and surrounding spaces, takes flats and units, and clamps to the range:
    // "+99" gives transpose 24, "150%" gives swing 1, "-5" gives swing 0, and the snapshot shown
    // as "12" is value 11, one below its shown number.
    const Case typed[] {
        { 57, 5, "1/16" }, { 57, 7, " 1/16d " }, { 56, 3, "natural minor" }, { 55, 1, "Db" }, { 55, 10, "a#" },
        { 53, 24, "+99" }, { 53, 0, "-12 st" }, { 52, 3, "+12 st" }, { 52, 0, "-2 oct" }, { 33, 1, "Every 8step" },
        { 54, 1, "150%" }, { 54, 0, "-5" }, { 31, 1, "ON" }, { 50, 0, "0" }, { 30, 11, "12" },
    };
    // -1 lies outside every range, so getting it back shows that the text was not understood.
    for (const auto& c : typed)
        EXPECT_FLOAT_EQ (tzparamtext::valueForText (c.index, c.text, -1.0f), c.value) << c.index << " typed " << c.text;

    // Text that names no value leaves the decision to the caller (the parameter falls back to its default).
    for (const auto& c : { Case { 57, 0, "1/3" }, Case { 56, 0, "Majors" }, Case { 55, 0, "H" }, Case { 31, 0, "maybe" },
                           Case { 53, 0, "up" }, Case { 33, 0, "5" }, Case { 1, 0, "C+2" } })
        EXPECT_EQ (tzparamtext::valueForText (c.index, c.text, -1.0f), -1.0f) << c.index << " typed " << c.text;
}

// Each per-pattern parameter sets its own value of a pattern's record, and no other parameter
// touches the record.
TEST (HexaUnit, PatternParametersSetTheirOwnValueOfThePattern)
{
    using Record = TzOrvane_SeqUnit_Hexa::PatternRecord;
    // Flattens a record in a fixed order. In the cases below, slots 0–6 are pitch, 7–11 the move
    // weights, 12–18 the centre weights, 19–23 the octave weights, and 24–28 velocity A and B,
    // gate A and B and probability.
    auto snapshot = [] (const Record& r)
    {
        std::vector<float> v;
        for (const auto& x : r.pitch)          v.push_back ((float) x.load());
        for (const auto& x : r.moveWeights)    v.push_back ((float) x.load());
        for (const auto& x : r.centreWeights)  v.push_back ((float) x.load());
        for (const auto& x : r.octaveWeights)  v.push_back ((float) x.load());
        for (const auto* x : { &r.velocityA, &r.velocityB, &r.gateA, &r.gateB, &r.probability })
            v.push_back (x->load());
        return v;
    };

    // stored is what the record holds afterwards. Weight parameters in 0..1 are stored ×100 (0.25
    // → 25), and gates are held within 0.01..0.999999, so 0 becomes 0.01 and 1 becomes 0.999999.
    struct Case { const char* id; float value; size_t slot; float stored; };
    const Case cases[] {
        { "hexa_pitch_step0", 7, 0, 7 },          { "hexa_pitch_step6", 12, 6, 12 },
        { "hexa_stepbehave1", 0.25f, 7, 25 },     { "hexa_stepbehave5", 0.9f, 11, 90 },
        { "hexa_step0behave1", 0.3f, 12, 30 },    { "hexa_step0behave7", 1.0f, 18, 100 },
        { "hexa_knobrange1", 0.4f, 19, 40 },      { "hexa_knobrange5", 0.75f, 23, 75 },
        { "hexa_velorange1", 0.2f, 24, 0.2f },    { "hexa_velorange2", 0.6f, 25, 0.6f },
        { "hexa_gaterange1", 0.0f, 26, 0.01f },   { "hexa_gaterange2", 1.0f, 27, 0.999999f },
        { "hexa_prob1", 0.45f, 28, 0.45f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // A fresh unit for each case, so an earlier write cannot show up in a later snapshot.
        TzOrvane_SeqUnit_Hexa unit;
        const int index = TzParamTable::indexOf (c.id);
        ASSERT_GE (index, 0);

        // The expected record is the default one with only this parameter's slot changed.
        auto expected = snapshot (unit.getPattern (3));
        expected[c.slot] = c.stored;
        unit.setPatternParameter (3, index, c.value);
        EXPECT_EQ (snapshot (unit.getPattern (3)), expected);
        // Pattern 2 must still match a new unit's pattern 2, so the write did not reach past
        // pattern 3.
        EXPECT_EQ (snapshot (unit.getPattern (2)), snapshot (TzOrvane_SeqUnit_Hexa().getPattern (2)));
    }

    // The selected pattern's record follows its parameters; other parameters leave it alone.
    TzOrvane_SeqUnit_Hexa unit;
    // onParameterChanged writes into the selected pattern, here 5.
    unit.selectedPattern.store (5);
    const auto untouched = snapshot (unit.getPattern (5));
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        if (! TzParamTable::isPerPattern (i))
            unit.onParameterChanged (i, TzParamTable::getRangeEnd (i));
    EXPECT_EQ (snapshot (unit.getPattern (5)), untouched);
    unit.onParameterChanged (TzParamTable::indexOf ("hexa_knobrange2"), 0.5f);
    // hexa_knobrange2 is the second octave weight, and 0.5 is stored ×100 as 50.
    EXPECT_EQ (unit.getPattern (5).octaveWeights[1].load(), 50);

    // Ids the table does not have name no parameter.
    for (const auto* id : { "hexa_pitch_step7", "hexa_stepbehave0", "hexa_pitch_step01" })
        EXPECT_EQ (TzParamTable::indexOf (id), -1) << id;
}
