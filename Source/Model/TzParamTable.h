/*
 * Describes every host parameter as one row of a compile-time table and derives the rest from it.
 * The row index is the parameter index everywhere: hosts, the state document and the pattern store
 * address parameters by it. Constexpr scans of the rows give the parameter count, the list of
 * per-pattern parameters and the indices of settings other code names. Adding or moving a row
 * therefore updates them all without hand-kept numbers. TzParamTable gathers these, and the
 * static_assert at the end fails the build if a named setting has no row.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <cstdint>
#include <iterator>

// How a parameter's value is written for hosts and the editor's value bubbles, and read back
// from typed text (TzParamText.h).
enum class TzParamTextForm : std::uint8_t
{
    sequencerKind,  // "Type 1" … "HEXA"
    pitch,          // a note name, "+1" for the octave above
    percent,
    velocity,       // 0 … 127
    patternNumber,  // 1 … 12
    onOff,
    chainSize,      // slots, from 1
    chainSpeed,     // steps per slot
    octave,         // signed octaves
    transpose,      // signed semitones
    noteName,
    scaleName,
    division        // "1/16" …
};

// Whether each of the twelve patterns holds a value of its own (the pattern store), or the
// plug-in holds one.
enum class TzParamScope : std::uint8_t { global, perPattern };

// What a value drives once set. The first group are the fields of the hexa unit's pattern record,
// the rest settings of the engine and the processor. A row's `element` tells which of several
// values of the same kind it is: a position, a weight, a bound (0 lower, 1 upper) or a slot.
enum class TzParamSetting : std::uint8_t
{
    pitch, moveWeight, centreWeight, octaveWeight, velocityBound, gateBound, probability,
    sequencerKind, pattern, chainerOnOff, chainerSize, chainerSpeed, chainerSlot, midiKeyControl, midiMute,
    octave, transpose, swing, root, scale, division
};

// Plain fields only, so a whole row can live in a constexpr array and be read during compilation.
struct TzParamRow
{
    // indexOf by id looks parameters up by this text, so two rows sharing one would make the later
    // row unreachable by id.
    const char* id;
    const char* name;       // what hosts show
    float end;              // the range is 0 … end, unskewed: normalised = value / end
    float interval;         // 0 for a continuous value
    // In the parameter's own units, not normalised: global_transp's 12 of end 24 is the middle,
    // normalised 0.5.
    float defaultValue;
    TzParamTextForm text;
    // The perPattern rows are the ones patternParameters lists; global rows have one value for the
    // plug-in.
    TzParamScope scope;
    TzParamSetting drives;
    // Together with drives it picks one row; indexOf returns the first row matching the pair, and
    // in this table each pair occurs once. Settings with a single row use element 0.
    int element;
};

namespace tzparams
{
using Text = TzParamTextForm;
using Scope = TzParamScope;
using Drives = TzParamSetting;

// The host parameters, in the order hosts see them (and the state document and preset files
// list them). Ids and order are part of every saved state: a new parameter goes at the end.
inline constexpr TzParamRow rows[] {
//    id                    name                   end interval default  text                 scope              drives                 element
    { "seqtype",            "Seq Type",             4,  1, 0,    Text::sequencerKind, Scope::global,     Drives::sequencerKind, 0 },

    { "hexa_pitch_step0",   "Hexa Pitch0",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         0 },
    { "hexa_pitch_step1",   "Hexa Pitch1",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         1 },
    { "hexa_pitch_step2",   "Hexa Pitch2",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         2 },
    { "hexa_pitch_step3",   "Hexa Pitch3",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         3 },
    { "hexa_pitch_step4",   "Hexa Pitch4",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         4 },
    { "hexa_pitch_step5",   "Hexa Pitch5",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         5 },
    { "hexa_pitch_step6",   "Hexa Pitch6",         12,  1, 0,    Text::pitch,         Scope::perPattern, Drives::pitch,         6 },
    { "hexa_stepbehave1",   "Hexa StepBehave1",     1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::moveWeight,    0 },
    { "hexa_stepbehave2",   "Hexa StepBehave2",     1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::moveWeight,    1 },
    { "hexa_stepbehave3",   "Hexa StepBehave3",     1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::moveWeight,    2 },
    { "hexa_stepbehave4",   "Hexa StepBehave4",     1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::moveWeight,    3 },
    { "hexa_stepbehave5",   "Hexa StepBehave5",     1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::moveWeight,    4 },
    { "hexa_step0behave1",  "Hexa Step 0 Behave1",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  0 },
    { "hexa_step0behave2",  "Hexa Step 0 Behave2",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  1 },
    { "hexa_step0behave3",  "Hexa Step 0 Behave3",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  2 },
    { "hexa_step0behave4",  "Hexa Step 0 Behave4",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  3 },
    { "hexa_step0behave5",  "Hexa Step 0 Behave5",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  4 },
    { "hexa_step0behave6",  "Hexa Step 0 Behave6",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  5 },
    { "hexa_step0behave7",  "Hexa Step 0 Behave7",  1,  0, 0.5f, Text::percent,       Scope::perPattern, Drives::centreWeight,  6 },
    { "hexa_knobrange1",    "Hexa KnobRange1",      1,  0, 0,    Text::percent,       Scope::perPattern, Drives::octaveWeight,  0 },
    { "hexa_knobrange2",    "Hexa KnobRange2",      1,  0, 0,    Text::percent,       Scope::perPattern, Drives::octaveWeight,  1 },
    { "hexa_knobrange3",    "Hexa KnobRange3",      1,  0, 1,    Text::percent,       Scope::perPattern, Drives::octaveWeight,  2 },
    { "hexa_knobrange4",    "Hexa KnobRange4",      1,  0, 0,    Text::percent,       Scope::perPattern, Drives::octaveWeight,  3 },
    { "hexa_knobrange5",    "Hexa KnobRange5",      1,  0, 0,    Text::percent,       Scope::perPattern, Drives::octaveWeight,  4 },
    { "hexa_velorange1",    "Hexa VeloRange1",      1,  0, 0,    Text::velocity,      Scope::perPattern, Drives::velocityBound, 0 },
    { "hexa_velorange2",    "Hexa VeloRange2",      1,  0, 1,    Text::velocity,      Scope::perPattern, Drives::velocityBound, 1 },
    { "hexa_gaterange1",    "Hexa GateRange1",      1,  0, 0,    Text::percent,       Scope::perPattern, Drives::gateBound,     0 },
    { "hexa_gaterange2",    "Hexa GateRange2",      1,  0, 1,    Text::percent,       Scope::perPattern, Drives::gateBound,     1 },
    { "hexa_prob1",         "Hexa Prob",            1,  0, 1,    Text::percent,       Scope::perPattern, Drives::probability,   0 },

    { "pattern_snapshot",   "Pattern Snapshot",    11,  1, 0,    Text::patternNumber, Scope::global,     Drives::pattern,       0 },
    { "chainer_onoff",      "Chainer OnOff",        1,  1, 0,    Text::onOff,         Scope::global,     Drives::chainerOnOff,  0 },
    { "chainer_size",       "Chainer Size",        15,  1, 3,    Text::chainSize,     Scope::global,     Drives::chainerSize,   0 },
    { "chainer_speed",      "Chainer Speed",        5,  1, 2,    Text::chainSpeed,    Scope::global,     Drives::chainerSpeed,  0 },
    { "chainer_step1",      "Chainer Step1",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   0 },
    { "chainer_step2",      "Chainer Step2",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   1 },
    { "chainer_step3",      "Chainer Step3",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   2 },
    { "chainer_step4",      "Chainer Step4",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   3 },
    { "chainer_step5",      "Chainer Step5",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   4 },
    { "chainer_step6",      "Chainer Step6",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   5 },
    { "chainer_step7",      "Chainer Step7",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   6 },
    { "chainer_step8",      "Chainer Step8",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   7 },
    { "chainer_step9",      "Chainer Step9",       11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   8 },
    { "chainer_step10",     "Chainer Step10",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,   9 },
    { "chainer_step11",     "Chainer Step11",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,  10 },
    { "chainer_step12",     "Chainer Step12",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,  11 },
    { "chainer_step13",     "Chainer Step13",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,  12 },
    { "chainer_step14",     "Chainer Step14",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,  13 },
    { "chainer_step15",     "Chainer Step15",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,  14 },
    { "chainer_step16",     "Chainer Step16",      11,  1, 0,    Text::patternNumber, Scope::global,     Drives::chainerSlot,  15 },
    { "midiinput_input",    "MidiInput OnOff",      1,  1, 0,    Text::onOff,         Scope::global,     Drives::midiKeyControl, 0 },
    { "midi_mute",          "Midi Mute",            1,  1, 0,    Text::onOff,         Scope::global,     Drives::midiMute,      0 },
    { "global_goct",        "Global Oct",           5,  1, 2,    Text::octave,        Scope::global,     Drives::octave,        0 },
    { "global_transp",      "Transpose",           24,  1, 12,   Text::transpose,     Scope::global,     Drives::transpose,     0 },
    { "global_swing",       "Swing",                1,  0, 0,    Text::percent,       Scope::global,     Drives::swing,         0 },
    { "global_root",        "Root Note",           12,  1, 0,    Text::noteName,      Scope::global,     Drives::root,          0 },
    { "global_scale",       "Note Scale",          23,  1, 0,    Text::scaleName,     Scope::global,     Drives::scale,         0 },
    { "global_clock",       "Global Clock",        17,  1, 5,    Text::division,      Scope::global,     Drives::division,      0 },
};

// Counted from the array itself: 58 rows, indices 0 … 57.
inline constexpr int numRows = (int) std::size (rows);

// The row of `setting`'s `element`, or -1.
constexpr int indexOf (TzParamSetting setting, int element = 0)
{
    // A linear scan; for the named indices below it runs while compiling, so it costs nothing at
    // run time. Example: indexOf (pitch, 3) stops at hexa_pitch_step3, index 4.
    for (int i = 0; i < numRows; ++i)
        if (rows[i].drives == setting && rows[i].element == element)
            return i;

    // -1 rather than an error keeps the function usable in constant expressions; the static_assert
    // at the end turns -1 for a named index into a build failure.
    return -1;
}

// The predicate must be callable in a constant expression; the lambdas passed here are, since a
// lambda is implicitly constexpr when it can be.
template <typename Predicate>
constexpr int countRows (Predicate matches)
{
    int count = 0;
    for (const auto& row : rows)
        count += matches (row) ? 1 : 0;
    return count;
}

// How many rows drive `setting` (its elements are 0 … count - 1).
constexpr int countOf (TzParamSetting setting)
{
    // For example chainerSlot counts 16 rows (elements 0 … 15) and pitch counts 7.
    return countRows ([setting] (const TzParamRow& row) { return row.drives == setting; });
}

// 29 with this table: seven pitches, five move weights, seven centre weights, five octave weights,
// two velocity bounds, two gate bounds and one probability.
inline constexpr int numPatternRows = countRows ([] (const TzParamRow& row) { return row.scope == TzParamScope::perPattern; });

// The per-pattern rows, in table order: the values each stored pattern holds.
constexpr std::array<int, numPatternRows> patternRows()
{
    // Sized by a count made with the same predicate as the loop's test, so the loop fills every
    // slot exactly once.
    std::array<int, numPatternRows> found {};
    size_t n = 0;
    // Table order is kept: stored position k holds parameter found[k]; here positions 0 … 28 hold
    // parameters 1 … 29, hexa_pitch_step0 to hexa_prob1.
    for (int i = 0; i < numRows; ++i)
        if (rows[i].scope == TzParamScope::perPattern)
            found[n++] = i;
    return found;
}
} // namespace tzparams

// The host parameters by index, as the table above describes them, with what is made from it.
class TzParamTable
{
public:
    // Also the size of every per-parameter array the model keeps, such as its recorded values.
    static constexpr int numParameters = tzparams::numRows;

    // The per-pattern parameters, in table order.
    static constexpr int numPatternParameters = tzparams::numPatternRows;
    // Computed at compile time; a per-pattern row inserted before others shifts the position of
    // every later per-pattern value, which is why new rows go at the end.
    static constexpr std::array<int, numPatternParameters> patternParameters = tzparams::patternRows();

    // Indices that other parts of the plug-in address directly.
    static constexpr int patternSnapshot = tzparams::indexOf (TzParamSetting::pattern);
    // With the current table these resolve to 31, 32 and 33 for the chainer, 50 and 51 for MIDI,
    // and 52 to 57 for the globals; patternSnapshot above is 30. Each uses element 0, the only
    // element those settings have.
    static constexpr int chainerOnOff    = tzparams::indexOf (TzParamSetting::chainerOnOff);
    static constexpr int chainerSize     = tzparams::indexOf (TzParamSetting::chainerSize);
    static constexpr int chainerSpeed    = tzparams::indexOf (TzParamSetting::chainerSpeed);
    static constexpr int midiInputOnOff  = tzparams::indexOf (TzParamSetting::midiKeyControl);
    static constexpr int midiMute        = tzparams::indexOf (TzParamSetting::midiMute);
    static constexpr int globalOctave    = tzparams::indexOf (TzParamSetting::octave);
    static constexpr int globalTranspose = tzparams::indexOf (TzParamSetting::transpose);
    static constexpr int globalSwing     = tzparams::indexOf (TzParamSetting::swing);
    static constexpr int globalRoot      = tzparams::indexOf (TzParamSetting::root);
    static constexpr int globalScale     = tzparams::indexOf (TzParamSetting::scale);
    static constexpr int globalClock     = tzparams::indexOf (TzParamSetting::division);

    // The index must be 0 … numParameters - 1; the table is not searched, only indexed.
    static constexpr const TzParamRow& row (int index)          { return tzparams::rows[index]; }
    // The constexpr counterpart of indexOf by id: it finds a row by what it drives rather than by
    // its text, and can run during compilation.
    static constexpr int indexOf (TzParamSetting setting, int element = 0) { return tzparams::indexOf (setting, element); }
    static constexpr int countOf (TzParamSetting setting)       { return tzparams::countOf (setting); }
    // True for indices 1 … 29 in this table.
    static constexpr bool isPerPattern (int index)              { return row (index).scope == TzParamScope::perPattern; }
    // Real units; divide by getRangeEnd for the normalised default, for example global_clock's 5 /
    // 17 ≈ 0.294.
    static constexpr float getDefault (int index)               { return row (index).defaultValue; }
    static constexpr float getRangeEnd (int index)              { return row (index).end; }

    // The references point into strings made once and kept until the program ends, so callers may
    // hold on to them.
    static const juce::String& getId (int index);
    static const juce::String& getName (int index);
    static juce::NormalisableRange<float> getRange (int index);

    // By the id hosts and files know a parameter by; -1 for an unknown id. Not for the audio thread.
    static int indexOf (const juce::String& id);
};

// Each name is an indexOf result, so removing a row or changing what it drives makes its index -1
// and stops the build here rather than at run time.
static_assert (TzParamTable::patternSnapshot >= 0 && TzParamTable::chainerOnOff >= 0
                   && TzParamTable::chainerSize >= 0 && TzParamTable::chainerSpeed >= 0
                   && TzParamTable::midiInputOnOff >= 0 && TzParamTable::midiMute >= 0 && TzParamTable::globalOctave >= 0
                   && TzParamTable::globalTranspose >= 0 && TzParamTable::globalSwing >= 0 && TzParamTable::globalRoot >= 0
                   && TzParamTable::globalScale >= 0 && TzParamTable::globalClock >= 0,
               "every parameter addressed by name is in the table");
