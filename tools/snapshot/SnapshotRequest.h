#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// What to render: size, interaction state and the few contents a widget can be given.
struct SnapshotRequest
{
    int width = 0, height = 0;           // 0: the subject's own default size

    // Interaction state, as the pointer and the model would set it.
    bool hover = false;                  // pointer over the control
    bool down = false;                   // mouse button held on it
    bool on = false;                     // toggled on / lit
    bool disabled = false;

    std::optional<double> value;         // slider value (or knob position)
    std::optional<juce::String> text;    // button or label text
    std::optional<juce::String> name;    // component name, for looks that format by it

    // Parses a state list such as "on,hover" or "down". Returns an error message, or an empty
    // string when every word was understood.
    juce::String parseState (const juce::String& stateList);

    static juce::StringArray stateWords()   { return { "normal", "hover", "down", "on", "off", "disabled" }; }
};
