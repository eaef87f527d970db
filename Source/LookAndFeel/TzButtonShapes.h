#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Background shapes shared by several button looks.
namespace TzButtonShapes
{
    // Rounded rectangle over the button's area inset by half a pixel; a corner is rounded only
    // where neither of its two edges is connected to a neighbouring button, so joined buttons
    // meet with square edges.
    juce::Path connectedRoundedRect (const juce::Button&, float cornerSize);

    // Flat, outline-less fill in the given colour, tinted for keyboard focus, disabled state and
    // hover/press; nothing is drawn when the button is 1 pixel or less in either direction.
    void fillFlat (juce::Graphics&, const juce::Button&, juce::Colour base, bool contrastWhenOver,
                   bool isOver, bool isDown);
}

// The shaded (gradient with highlight and shadow edges) background of the menu-bar buttons. The
// shape is rebuilt only when the button's width changes, as the menu bar's buttons share one look
// object per kind and are resized together; the text area it keeps is used by the text pass.
class TzShadedButtonShape
{
public:
    // Rebuilds the cached geometry when the width differs from the last one.
    void update (const juce::Button&);

    void fill (juce::Graphics&, const juce::Button&, const juce::Colour& backgroundColour,
               bool isOver, bool isDown);

    juce::Rectangle<int> getBounds() const noexcept          { return bounds; }
    juce::Rectangle<int> getReducedBounds() const noexcept   { return reducedBounds; }
    juce::Rectangle<int> getTextArea() const noexcept        { return textArea; }

private:
    int cachedWidth = 0;
    float shapeHeight = 0.0f;
    juce::Rectangle<int> bounds, reducedBounds, textArea;
    juce::Path shape;
};
