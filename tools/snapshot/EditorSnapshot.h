#pragma once

#include "SnapshotRequest.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The whole editor, as the plug-in opens it, painted with the software renderer.
//
//   default   a fresh plug-in: default parameters, nothing playing
//   playing   a pattern chain played for a few steps: the lit hexa position and the playing chain
//             slot show what the engine published
//   midi      the same, with the MIDI key control page shown instead of the chainer page
struct EditorSnapshot
{
    static juce::StringArray stateNames()   { return { "default", "playing", "midi" }; }

    // The request's size is the editor's (0: the size the editor opens at). Fails through
    // juce::ConsoleApplication::fail for an unknown state name.
    static juce::Image render (const juce::String& stateName, const SnapshotRequest& request);
};
