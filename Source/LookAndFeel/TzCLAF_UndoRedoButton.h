#pragma once

#include "TzCLAF_Base.h"
#include "TzButtonShapes.h"

// Shaded icon button for undo and redo: a curved arrow pointing right (redo), mirrored for the
// button whose component id is "undo". The button's text is not drawn.
class TzCLAF_UndoRedoButton : public TzCLAF_Base
{
public:
    TzCLAF_UndoRedoButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The redo arrow in its 512 x 512 design box.
    static juce::Path createRedoIcon();

    // The same arrow mirrored horizontally, pointing left.
    static juce::Path createUndoIcon();

    // The area the icon is fitted into for a button of the given size.
    static juce::Rectangle<int> iconArea (juce::Rectangle<int> buttonBounds);

private:
    TzShadedButtonShape shape;
    const juce::Path redoIcon { createRedoIcon() };
    const juce::Path undoIcon { createUndoIcon() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_UndoRedoButton)
};
