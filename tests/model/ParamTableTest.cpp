#include "Model/TzParamTable.h"
#include "Model/TzPatternSnapshotHandler.h"
#include "Model/TzOrvane_SeqUnit_Hexa.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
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

TEST (ParameterTable, MatchesTheDesignedRows)
{
    TzParamTable table;
    for (const auto& row : expectedRows)
    {
        SCOPED_TRACE (row.id);
        EXPECT_EQ (table.getId (row.index), row.id);
        EXPECT_EQ (table.getName (row.index), row.name);
        EXPECT_EQ (table.getRange (row.index).start, 0.0f);
        EXPECT_EQ (table.getRange (row.index).end, row.end);
        EXPECT_EQ (table.getRange (row.index).interval, row.interval);
        EXPECT_EQ (table.getRange (row.index).skew, 1.0f);
        EXPECT_EQ (table.getDefault (row.index), row.defaultValue);
    }
}

TEST (ParameterTable, NumberedRunsAreContiguousAndRangeEndsAgree)
{
    TzParamTable table;
    struct Run { const char* prefix; int firstIndex, firstNumber, count; };
    const Run runs[] { { "hexa_pitch_step", 1, 0, 7 }, { "hexa_stepbehave", 8, 1, 5 }, { "hexa_step0behave", 13, 1, 7 },
                       { "hexa_knobrange", 20, 1, 5 }, { "chainer_step", 34, 1, 16 } };
    for (const auto& run : runs)
        for (int k = 0; k < run.count; ++k)
            EXPECT_EQ (table.getId (run.firstIndex + k), run.prefix + juce::String (run.firstNumber + k));

    // The snapshot handler's range ends are what normalised values are scaled by everywhere.
    tztest::ProcessorFixture f;
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        EXPECT_EQ (f.processor->getRangeEnd (i), table.getRangeEnd (i)) << table.getId (i);
}

TEST (ParameterModel, HostSeesAllParametersInOrderWithDefaultsAndLabels)
{
    tztest::ProcessorFixture f;
    const auto& params = f.processor->getParameterState().processor.getParameters();
    ASSERT_EQ (params.size(), 58);

    TzParamTable table;
    for (int i = 0; i < 58; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), table.getId (i));
        EXPECT_EQ (p->getName (100), table.getName (i));
        EXPECT_EQ (p->getLabel(), table.getName (i));
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValue()), table.getDefault (i));
    }
    EXPECT_EQ (f.processor->getParameterState().state.getType().toString(), "TZORVANEFREE");
}

TEST (ParameterModel, NormalisedWritesScaleByRangeEndAndSnapSteppedValues)
{
    tztest::ProcessorFixture f;
    f.processor->setParameterNormalised (1, 0.5f);
    EXPECT_EQ (f.get ("hexa_pitch_step0"), 6.0f);

    f.processor->setParameterNormalised (30, 1.0f);
    EXPECT_EQ (f.get ("pattern_snapshot"), 11.0f);

    f.processor->setParameterNormalised (53, 0.37f); // 8.88 semitones snaps to 9
    EXPECT_EQ (f.get ("global_transp"), 9.0f);

    f.processor->setParameterNormalised (54, 0.37f); // continuous
    EXPECT_FLOAT_EQ (f.get ("global_swing"), 0.37f);
}

TEST (HexaUnit, LocalIndexOfEveryPatternParameter)
{
    TzParamTable table;
    for (int i = 0; i < 58; ++i)
    {
        const int local = TzOrvane_SeqUnit_Hexa::localIndexOf (table.getId (i));
        if (i >= 1 && i <= 29)
            EXPECT_EQ (local, i - 1) << table.getId (i);
        else
            EXPECT_EQ (local, -1) << table.getId (i);
    }
    EXPECT_EQ (TzOrvane_SeqUnit_Hexa::localIndexOf ("hexa_pitch_step7"), -1);
    EXPECT_EQ (TzOrvane_SeqUnit_Hexa::localIndexOf ("hexa_stepbehave0"), -1);
    EXPECT_EQ (TzOrvane_SeqUnit_Hexa::localIndexOf ("hexa_pitch_step01"), -1);
}
