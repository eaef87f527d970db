/*
 * Draws undo and redo buttons as a shaded shape with a filled arrow in place of the text. The redo
 * arrow is built once as a path in a 512-unit design box, and the undo arrow is that path
 * mirrored. Both are kept as members. drawButtonText updates the shape from the button before
 * reading its bounds, then fits the chosen arrow inside those bounds with a margin proportional to
 * the button's size.
 */
#include "TzCLAF_UndoRedoButton.h"

juce::Path TzCLAF_UndoRedoButton::createRedoIcon()
{
    juce::Path p;
    p.startNewSubPath (477.69f, 262.33f);
    p.cubicTo (450.84f, 157.57f, 355.77f, 80.14f, 242.65f, 80.14f);
    p.cubicTo (108.64f, 80.14f, 0.0f, 188.77f, 0.0f, 322.78f);
    p.lineTo (117.98f, 313.86f);
    p.cubicTo (115.76f, 262.68f, 155.09f, 200.35f, 175.86f, 190.69f);
    p.cubicTo (147.67f, 186.99f, 115.76f, 188.58f, 115.76f, 188.58f);
    p.cubicTo (137.24f, 180.23f, 160.84f, 175.61f, 185.62f, 175.61f);
    p.cubicTo (276.26f, 175.61f, 351.2f, 237.39f, 363.36f, 317.64f);
    p.lineTo (305.72f, 342.81f);
    p.lineTo (471.93f, 431.86f);
    p.lineTo (512.0f, 244.86f);
    p.lineTo (477.69f, 262.33f);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path TzCLAF_UndoRedoButton::createUndoIcon()
{
    auto p = createRedoIcon();
    // Mirroring about x = 0 moves the path to negative x. The fit transform in drawButtonText
    // works from the path's own bounds, so this offset never shows.
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    return p;
}

juce::Rectangle<int> TzCLAF_UndoRedoButton::iconArea (juce::Rectangle<int> buttonBounds)
{
    // For example, a 40 x 30 button gives dx = 4 and dy = 5 (5.4 truncated), so the icon area is
    // 32 x 20.
    auto dx = (int) ((float) buttonBounds.getWidth() * 0.1f);
    auto dy = (int) ((float) buttonBounds.getHeight() * 0.18f);

    // Tiny buttons still keep a margin around the icon.
    if (dx < 3) dx = 2;
    if (dy < 3) dy = 2;

    return buttonBounds.reduced (dx, dy);
}

void TzCLAF_UndoRedoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                  bool isOver, bool isDown)
{
    shape.fill (g, button, backgroundColour, isOver, isDown);
}

void TzCLAF_UndoRedoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    shape.update (button);

    // Any component id other than "undo" gets the redo arrow.
    const auto& icon = button.getComponentID() == "undo" ? undoIcon : redoIcon;
    const auto area = iconArea (shape.getBounds()).toFloat();

    g.setColour (button.findColour (isDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // Scaling keeps the arrow's proportions and centres it, so a wide area leaves empty space on
    // both sides.
    g.fillPath (icon, icon.getTransformToScaleToFit (area, true, juce::Justification::centred));
}
