#pragma once

#include "Engine/TzMidiClip.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The one Standard MIDI File writer of the plug-in and its tools: format 1, 960 ticks per
// quarter note, a first track with the tempo and time signature, a second with the notes.
namespace tzmidifile
{
inline constexpr int ticksPerQuarterNote = 960;

juce::MidiFile build (const TzMidiClip& clip);

// Written beside `target` and renamed into place only when complete; a failure says why and
// leaves whatever was there before.
juce::Result write (const TzMidiClip& clip, const juce::File& target);
} // namespace tzmidifile
