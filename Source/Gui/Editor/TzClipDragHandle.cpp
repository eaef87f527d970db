/*
 * A drag handle that, once per press, writes a clip through writeClip as soon as the pointer moves
 * past the threshold and then hands the file to startDrag. A write failure goes to onFailure and
 * starts no drag. The painted handle shows a piano-roll icon and, for progress values of 0 or
 * more, a fill across its width.
 */
#include "Gui/Editor/TzClipDragHandle.h"

TzClipDragHandle::TzClipDragHandle (const TzGuiPalette& paletteToUse)
    : palette (paletteToUse)
{
    // The default drag hands the finished file to the system as an external file drag.
    startDrag = [this] (const juce::File& file)
    {
        // On Linux and Windows the drag runs while the mouse button is held; it must start from
        // inside the drag callback, with the file already complete.
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, this);
    };
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void TzClipDragHandle::setProgress (float share)
{
    // Repaints only on a change; any negative share hides the fill.
    if (share != progress)
    {
        progress = share;
        repaint();
    }
}

void TzClipDragHandle::mouseDown (const juce::MouseEvent&)
{
    // Each press allows one new clip.
    dragDoneThisPress = false;
}

void TzClipDragHandle::mouseDrag (const juce::MouseEvent& e)
{
    // Nothing happens before the pointer moves dragThreshold from the press point, or when no
    // writer is set.
    if (dragDoneThisPress || e.getDistanceFromDragStart() < dragThreshold || ! writeClip)
        return;

    // One clip per press, whatever the pointer does afterwards.
    dragDoneThisPress = true;

    juce::File file;
    // writeClip fills in the file and reports a Result; on failure, the message goes to onFailure
    // if it is set, and no drag starts.
    if (const auto written = writeClip (file); written.failed())
    {
        if (onFailure)
            onFailure (written.getErrorMessage());
        return;
    }

    if (startDrag)
        startDrag (file);
}

void TzClipDragHandle::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    // Below 2 px on either side, nothing is drawn.
    if (bounds.getWidth() < 2.0f || bounds.getHeight() < 2.0f)
        return;

    const bool over = isMouseOverOrDragging();
    const float corner = bounds.getHeight() * 0.25f;

    g.setColour (palette.colourBase.brighter (over ? 0.18f : 0.08f));
    g.fillRoundedRectangle (bounds, corner);

    if (progress >= 0.0f)
    {
        g.saveState();
        // The fill is clipped to the progress share, clamped to 0..1; at 0.5 only the left half is
        // tinted.
        g.reduceClipRegion (bounds.withWidth (bounds.getWidth() * juce::jlimit (0.0f, 1.0f, progress)).toNearestInt());
        g.setColour (palette.colourHexa.withAlpha (0.45f));
        g.fillRoundedRectangle (bounds, corner);
        g.restoreState();
    }

    g.setColour (palette.colourHexa.withAlpha (over ? 0.95f : 0.6f));
    g.drawRoundedRectangle (bounds, corner, juce::jmax (1.0f, bounds.getHeight() * 0.05f));

    // A clip as a piano roll shows it: three notes at staggered pitches.
    const auto roll = bounds.reduced (bounds.getWidth() * 0.2f, bounds.getHeight() * 0.24f);
    const float row = roll.getHeight() / 3.0f;
    const float thickness = juce::jmax (1.0f, row * 0.62f);
    // Starts and lengths are fractions of the roll width; rows count from the top, 0..2.
    const struct { float start, length; int row; } notes[] { { 0.0f, 0.38f, 2 }, { 0.3f, 0.4f, 0 }, { 0.62f, 0.38f, 1 } };

    g.setColour (palette.colourHexa.withAlpha (over ? 1.0f : 0.85f));
    // Each note bar is centred vertically in its row.
    for (const auto& n : notes)
        g.fillRoundedRectangle (roll.getX() + n.start * roll.getWidth(),
                                roll.getY() + (float) n.row * row + (row - thickness) * 0.5f,
                                n.length * roll.getWidth(), thickness, thickness * 0.4f);
}
