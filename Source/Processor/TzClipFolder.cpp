/*
 * Names, and clears out, the .mid clip files kept in one folder for dragging into a host.
 */
#include "Processor/TzClipFolder.h"

#include <algorithm>

juce::File tzclips::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("TZ-Orvane_free clips");
}

juce::File tzclips::newClipFile (const juce::File& folder, int bars)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H%M%S");
    const auto name = "TZ-Orvane_free " + juce::String (bars) + (bars == 1 ? " bar " : " bars ") + stamp;
    // If the name is already taken within the same second, getNonexistentChildFile adds a suffix
    // to it.
    return folder.getNonexistentChildFile (name, ".mid", false);
}

void tzclips::clearOut (const juce::File& folder, juce::Time now)
{
    auto clips = folder.findChildFiles (juce::File::findFiles, false, "*.mid");

    // Newest first.
    std::sort (clips.begin(), clips.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getLastModificationTime() > b.getLastModificationTime();
    });

    // Sorted newest first, the index is the clip's rank: the 51st newest is deleted however young
    // it is, and any clip over a day old is deleted.
    for (int i = 0; i < clips.size(); ++i)
        if (i >= maximumKept || now - clips[i].getLastModificationTime() > maximumAge)
            clips.getReference (i).deleteFile();
}
