#pragma once

#include <juce_core/juce_core.h>

// The plug-in's own folder of clips written for a drag into the host. The host may read a
// dropped file at any time after the drop (some copy it only when the project is saved), so a
// clip is never overwritten; old ones are cleared out instead, whenever a new one is made.
namespace tzclips
{
inline constexpr int maximumKept = 50;
inline const juce::RelativeTime maximumAge = juce::RelativeTime::days (1.0);

juce::File defaultFolder();

// A name no clip in `folder` has yet, saying how many bars it holds.
juce::File newClipFile (const juce::File& folder, int bars);

// Removes the clips older than `maximumAge`, and beyond that all but the `maximumKept` newest.
// Only the folder's own ".mid" files are touched.
void clearOut (const juce::File& folder, juce::Time now = juce::Time::getCurrentTime());
} // namespace tzclips
