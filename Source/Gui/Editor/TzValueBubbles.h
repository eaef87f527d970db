#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tzvaluebubbles
{
    // Knobs, bars and number boxes below `root` show their value in a bubble inside `parent` while
    // they are dragged, followed by their parameter's unit ("35 %", "+3 st"). A slider's parameter
    // is found by its component id.
    void enable (juce::Component& root, juce::AudioProcessorValueTreeState& parameters, juce::Component& parent);
}
