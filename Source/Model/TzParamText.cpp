/*
 * Turns parameter values into display text and back, choosing the conversion from the text form
 * that the parameter table gives each row. textForValue and valueForText switch on the same form,
 * so whatever one writes ("Type 3", "C#+1", "16") the other must read back. Numbers parsed from
 * text pass through clampToRange, which holds them to the table's range and rounds them when the
 * range has a step interval. Text that matches nothing gives the caller's fallback. The note-name
 * and chain-speed tables serve both directions.
 */
#include "Model/TzParamText.h"
#include "Model/TzParamTable.h"
#include "Model/TzScaleQuantizer.h"
#include "Model/DivisionTable.h"

#include <cmath>
#include <optional>

namespace
{
using Kind = TzParamTextForm;

// The text form of a parameter, read from its row in the parameter table; every switch below
// dispatches on it.
Kind kindOf (int index)
{
    return TzParamTable::row (index).text;
}

// Indexed by pitch class 0 … 11, sharp spellings only. Flats are still read back through
// pitchClassOf.
const char* const noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Steps per chain slot for chainer_speed 0, 1, 2; the engine plays 3 to 5 as 2.
const int chainSpeedSteps[3] { 4, 8, 16 };

// Only positive numbers get an explicit sign: 3 gives "+3", 0 gives "0" and -2 gives "-2".
juce::String signedNumber (int n)
{
    return (n > 0 ? "+" : "") + juce::String (n);
}

// The leading number of a text ("+3 st", "35%", " 7"), or nothing when it has none.
std::optional<double> leadingNumber (const juce::String& text)
{
    const auto t = text.trim();
    auto p = t.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    // A number must start with a digit, or with a dot followed by a digit. "-.5" passes, while
    // "st" or a lone "." gives nothing.
    if (! (juce::CharacterFunctions::isDigit (*p) || (*p == '.' && juce::CharacterFunctions::isDigit (p[1]))))
        return std::nullopt;

    // The "+" is dropped before parsing and a "-" is kept; getDoubleValue ignores what follows the
    // number, so "+3 st" reads as 3.
    return (t.startsWithChar ('+') ? t.substring (1) : t).getDoubleValue();
}

// "C", "c#", "Db", "Eb" …: a pitch class and what follows the name, or nothing.
std::optional<int> pitchClassOf (const juce::String& text, juce::String& rest)
{
    // Upper-casing turns the flat sign "b" into "B", which is why the flat test below compares
    // with 'B'.
    const auto t = text.trim().toUpperCase();
    if (t.isEmpty())
        return std::nullopt;

    // Semitones above C for each natural letter, indexed from 'A'.
    const int naturals[7] { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    const auto letter = t[0];
    if (letter < 'A' || letter > 'G')
        return std::nullopt;

    int pc = naturals[letter - 'A'];
    int used = 1;

    // Only one accidental is read. "C##" leaves "#" in rest, and both readers treat that as no
    // match.
    if (t.length() > 1 && (t[1] == '#'))            { ++pc; ++used; }
    else if (t.length() > 1 && (t[1] == 'B'))       { --pc; ++used; }

    // What follows the name, e.g. "+1" from "C#+1", which the pitch reader takes as an octave up.
    rest = t.substring (used).trim();
    // Adding 12 first keeps "Cb" (-1) at 11 rather than negative, and "B#" (12) wraps to 0.
    return (pc + 12) % 12;
}

// A range with a step interval is rounded to the nearest integer, so "Type 2.6" gives 1.6 and is
// stored as 2.
float clampToRange (int index, double value)
{
    const auto range = TzParamTable::getRange (index);
    const auto clamped = juce::jlimit ((double) range.start, (double) range.end, value);
    return range.interval > 0.0f ? (float) std::round (clamped) : (float) clamped;
}
} // namespace

const char* tzparamtext::noteName (int pitchClass)
{
    // The double modulo maps any int, negatives included, into 0 … 11: -1 gives "B" and 13 gives
    // "C#".
    return noteNames[((pitchClass % 12) + 12) % 12];
}

juce::String tzparamtext::textForValue (int index, float value)
{
    // Stepped choices can arrive as floats, so rounding first makes 2.9999 read as 3.
    const int n = juce::roundToInt (value);

    switch (kindOf (index))
    {
        // Index 4 shows as "HEXA" and every other index as one-based "Type n"; valueForText reads
        // both forms.
        case Kind::sequencerKind: return n == 4 ? juce::String ("HEXA") : "Type " + juce::String (n + 1);
        // Values from 12 up get "+1" after the name: 13 gives "C#+1".
        case Kind::pitch:         return juce::String (noteName (n)) + (n >= 12 ? "+1" : "");
        // Stored as 0 … 1 and shown in whole percent: 0.35 gives "35".
        case Kind::percent:       return juce::String (juce::roundToInt (100.0f * value));
        case Kind::velocity:      return juce::String (juce::roundToInt (127.0f * value));
        case Kind::patternNumber: return juce::String (n + 1);
        case Kind::onOff:         return n > 0 ? "On" : "Off";
        case Kind::chainSize:     return juce::String (n + 1);
        // The clamp keeps values 3 … 5 from indexing past the table, so they show as 16.
        case Kind::chainSpeed:    return juce::String (chainSpeedSteps[juce::jlimit (0, 2, n)]);
        // Stored with 2 as no shift: 0 gives "-2" and 4 gives "+2".
        case Kind::octave:        return signedNumber (n - 2);
        // Centred on 12: 15 gives "+3".
        case Kind::transpose:     return signedNumber (n - 12);
        case Kind::noteName:      return noteName (n); // 12, reachable only from a host, plays as C
        case Kind::scaleName:     return TzScaleQuantizer::getScaleName (n);
        case Kind::division:      return tzDivisionAt (n).label;
    }

    // Reached only when the form matches no case; the raw value is printed.
    return juce::String (value);
}

juce::String tzparamtext::unitFor (int index)
{
    // Only four forms carry a unit; every other form returns empty.
    switch (kindOf (index))
    {
        case Kind::percent:       return "%";
        case Kind::chainSpeed:    return "steps";
        case Kind::octave:        return "oct";
        case Kind::transpose:     return "st";
        case Kind::sequencerKind: case Kind::pitch: case Kind::velocity: case Kind::patternNumber: case Kind::onOff:
        case Kind::chainSize: case Kind::noteName: case Kind::scaleName: case Kind::division:
            break;
    }

    return {};
}

float tzparamtext::valueForText (int index, const juce::String& text, float fallback)
{
    const auto t = text.trim();
    // Parsed once for the forms that take a number; the others ignore it.
    const auto number = leadingNumber (t);
    juce::String rest;

    switch (kindOf (index))
    {
        case Kind::sequencerKind:
            if (t.equalsIgnoreCase ("hexa"))
                return 4.0f;
            // The number after the four letters of "type" is one-based: "Type 3" gives 2. With no
            // number after it, the text falls through to the fallback.
            if (t.startsWithIgnoreCase ("type") && leadingNumber (t.substring (4)))
                return clampToRange (index, *leadingNumber (t.substring (4)) - 1.0);
            break;

        case Kind::pitch:
            if (const auto pc = pitchClassOf (t, rest))
            {
                // A bare name returns its pitch class unclamped; "C#+1" gives 13, then clamped to
                // the range.
                if (rest.isEmpty())   return (float) *pc;
                if (rest == "+1")     return clampToRange (index, *pc + 12);
            }
            break;

        case Kind::percent:
            // "35%" gives 0.35, and the unit is ignored.
            if (number) return clampToRange (index, *number / 100.0);
            break;

        case Kind::velocity:
            // "64" gives 64 / 127, about 0.504.
            if (number) return clampToRange (index, *number / 127.0);
            break;

        case Kind::patternNumber:
        case Kind::chainSize:
            // One-based text back to zero-based: "5" gives 4.
            if (number) return clampToRange (index, *number - 1.0);
            break;

        case Kind::onOff:
            // Whole words only, in any case; "2" or "onn" gives the fallback.
            for (auto* on : { "on", "1", "true", "yes" })
                if (t.equalsIgnoreCase (on)) return 1.0f;
            for (auto* off : { "off", "0", "false", "no" })
                if (t.equalsIgnoreCase (off)) return 0.0f;
            break;

        case Kind::chainSpeed:
        {
            // Also the editor's menu texts ("Every 8step").
            const auto digits = t.retainCharacters ("0123456789");
            // Digits are collected from the whole text, so "Every 8step" gives "8" and slot 1.
            // "1/16" becomes "116" and matches nothing.
            for (int i = 0; digits.isNotEmpty() && i < 3; ++i)
                if (digits.getIntValue() == chainSpeedSteps[i])
                    return (float) i;
            break;
        }

        // "+1" gives 3, "+12 st" gives 12 / 12 + 2 = 3, and "-2" gives 0; "st" is looked for
        // anywhere in the text.
        case Kind::octave:
            // Accept semitones as well when they are written as such ("+12 st").
            if (number)
                return clampToRange (index, (t.containsIgnoreCase ("st") ? *number / 12.0 : *number) + 2.0);
            break;

        case Kind::transpose:
            // "-3 st" gives -3 + 12 = 9.
            if (number) return clampToRange (index, *number + 12.0);
            break;

        case Kind::noteName:
            // Only a bare name counts; "C+1" gives the fallback.
            if (const auto pc = pitchClassOf (t, rest); pc && rest.isEmpty())
                return (float) *pc;
            break;

        case Kind::scaleName:
            // The text must equal a scale's name exactly, in any case.
            for (int i = 0; i < TzScaleQuantizer::numScales; ++i)
                if (t.equalsIgnoreCase (TzScaleQuantizer::getScaleName (i)))
                    return (float) i;
            break;

        case Kind::division:
            // The text must equal a division label exactly, e.g. "1/16".
            for (int i = 0; i < tzNumDivisions; ++i)
                if (t.equalsIgnoreCase (tzDivisionTable[(size_t) i].label))
                    return (float) i;
            break;
    }

    return fallback;
}
