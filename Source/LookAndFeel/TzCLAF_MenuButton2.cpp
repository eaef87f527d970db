/*
 * Paints the menu bar's shaded buttons: the shape fills the background and, once given the button,
 * supplies the areas the caption is placed in. The captions "<" and ">" become filled triangles
 * cached per size; any other text is drawn in bold in one fixed colour.
 */
#include "TzCLAF_MenuButton2.h"

void TzCLAF_MenuButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                               bool isOver, bool isDown)
{
    shape.fill (g, button, backgroundColour, isOver, isDown);
}

void TzCLAF_MenuButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isOver, bool isDown)
{
    // The shape is given this button before its reduced bounds or text area are read below.
    shape.update (button);
    const auto text = button.getButtonText();

    if (text == "<" || text == ">")
    {
        const auto reduced = shape.getReducedBounds();
        const auto w = (float) reduced.getWidth();
        const auto h = (float) reduced.getHeight();

        // The paths are rebuilt only when the reduced size changes, and the -1 start values force
        // a build on the first paint. Example: 20 by 16 gives the left arrow (6,8), (14,4),
        // (14,12).
        if (reduced.getWidth() != arrowWidth || reduced.getHeight() != arrowHeight)
        {
            arrowWidth = reduced.getWidth();
            arrowHeight = reduced.getHeight();

            leftArrow.clear();
            leftArrow.addTriangle (0.3f * w, 0.5f * h, 0.7f * w, 0.25f * h, 0.7f * w, 0.75f * h);
            rightArrow.clear();
            rightArrow.addTriangle (0.7f * w, 0.5f * h, 0.3f * w, 0.25f * h, 0.3f * w, 0.75f * h);
        }

        // A pressed arrow takes the "on" text colour; otherwise the "off" colour, fully opaque
        // under the pointer and at 90% alpha elsewhere.
        g.setColour (isDown ? button.findColour (juce::TextButton::textColourOnId)
                            : button.findColour (juce::TextButton::textColourOffId).withAlpha (isOver ? 1.0f : 0.9f));
        g.fillPath (text == "<" ? leftArrow : rightArrow);
        return;
    }

    // Menu-bar captions keep one colour in every state; the shading shows hover and press.
    const auto textArea = shape.getTextArea();
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font (TzFontNames::robotBold, (float) (int) ((float) textArea.getHeight() * 0.75f), juce::Font::bold));
    g.drawFittedText (text, textArea, juce::Justification::centred, 1, 0.3f);
}
