#pragma once

#include "LookAndFeel/TzGuiPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// A small grip in the menu bar that carries the last bars that played out of the window: a drag
// that leaves it writes the clip to a file and hands the file to the desktop's drag and drop, so
// it can be dropped onto a track of the host. While a render runs it shows how far it has come.
class TzClipDragHandle : public juce::Component,
                         public juce::SettableTooltipClient
{
public:
    explicit TzClipDragHandle (const TzGuiPalette&);

    // Writes the clip a drag carries and names its file; a failure says why there is none.
    std::function<juce::Result (juce::File&)> writeClip;

    // Told why a drag could not start.
    std::function<void (const juce::String&)> onFailure;

    // Starts the drag of a written file. By default the desktop's external file drag; tests
    // watch it instead.
    std::function<void (const juce::File&)> startDrag;

    // The share of a render done, 0 to 1, or below 0 when none runs.
    void setProgress (float share);
    float getProgress() const noexcept          { return progress; }

    // Pointer travel after which a press becomes a drag.
    static constexpr int dragThreshold = 4;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override   { repaint(); }
    void mouseExit (const juce::MouseEvent&) override    { repaint(); }

private:
    const TzGuiPalette& palette;
    float progress = -1.0f;
    bool dragDoneThisPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzClipDragHandle)
};
