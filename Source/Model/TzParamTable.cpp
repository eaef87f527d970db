#include "Model/TzParamTable.h"

TzParamTable::TzParamTable()
{
    int i = 0;
    add (i++, "seqtype", "Seq Type", 4, 1, 0);

    for (int n = 0; n <= 6; ++n)
        add (i++, "hexa_pitch_step" + juce::String (n), "Hexa Pitch" + juce::String (n), 12, 1, 0);

    for (int n = 1; n <= 5; ++n)
        add (i++, "hexa_stepbehave" + juce::String (n), "Hexa StepBehave" + juce::String (n), 1, 0, 0.5f);

    for (int n = 1; n <= 7; ++n)
        add (i++, "hexa_step0behave" + juce::String (n), "Hexa Step 0 Behave" + juce::String (n), 1, 0, 0.5f);

    const float octaveDefaults[] { 0, 0, 1, 0, 0 };
    for (int n = 1; n <= 5; ++n)
        add (i++, "hexa_knobrange" + juce::String (n), "Hexa KnobRange" + juce::String (n), 1, 0, octaveDefaults[n - 1]);

    add (i++, "hexa_velorange1", "Hexa VeloRange1", 1, 0, 0);
    add (i++, "hexa_velorange2", "Hexa VeloRange2", 1, 0, 1);
    add (i++, "hexa_gaterange1", "Hexa GateRange1", 1, 0, 0);
    add (i++, "hexa_gaterange2", "Hexa GateRange2", 1, 0, 1);
    add (i++, "hexa_prob1", "Hexa Prob", 1, 0, 1);

    add (i++, "pattern_snapshot", "Pattern Snapshot", 11, 1, 0);
    add (i++, "chainer_onoff", "Chainer OnOff", 1, 1, 0);
    add (i++, "chainer_size", "Chainer Size", 15, 1, 3);
    add (i++, "chainer_speed", "Chainer Speed", 5, 1, 2);

    for (int n = 1; n <= 16; ++n)
        add (i++, "chainer_step" + juce::String (n), "Chainer Step" + juce::String (n), 11, 1, 0);

    add (i++, "midiinput_input", "MidiInput OnOff", 1, 1, 0);
    add (i++, "midi_mute", "Midi Mute", 1, 1, 0);
    add (i++, "global_goct", "Global Oct", 5, 1, 2);
    add (i++, "global_transp", "Transpose", 24, 1, 12);
    add (i++, "global_swing", "Swing", 1, 0, 0);
    add (i++, "global_root", "Root Note", 12, 1, 0);
    add (i++, "global_scale", "Note Scale", 23, 1, 0);
    add (i++, "global_clock", "Global Clock", 17, 1, 5);

    jassert (i == numParameters);
}

void TzParamTable::add (int index, const juce::String& id, const juce::String& name, float end, float interval, float defaultValue)
{
    ids[(size_t) index] = id;
    names[(size_t) index] = name;
    ranges[(size_t) index] = juce::NormalisableRange<float> (0.0f, end, interval, 1.0f);
    defaults[(size_t) index] = defaultValue;
}

int TzParamTable::indexOf (const juce::String& id) const
{
    for (int i = 0; i < numParameters; ++i)
        if (ids[(size_t) i] == id)
            return i;

    return -1;
}
