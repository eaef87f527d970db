#pragma once

#include <juce_core/juce_core.h>

// What hosts and the editor's value bubbles show for each parameter, and how text typed into a
// host's field is read back. Values are in the parameter's own units (0 … range end); the
// normalised values and ranges stay those of the parameter table.
namespace tzparamtext
{
    // The text for `value`, without the unit: "1/16", "Major", "C#", "+3", "12", "On".
    juce::String textForValue (int index, float value);

    // The unit a host prints after the text ("%", "st", "oct", "steps"), or empty for names and
    // plain numbers.
    juce::String unitFor (int index);

    // The value a text stands for, within the parameter's range. Accepts what textForValue writes,
    // with or without its unit, in any letter case; text that names no value gives `fallback`.
    float valueForText (int index, const juce::String& text, float fallback);

    const char* noteName (int pitchClass);
}
