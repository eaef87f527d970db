/*
 * Replaces the keyboard's key drawing. White keys get only an outline in the press and hover
 * overlay colour, an optional note name and a left separator line. Black keys are filled in their
 * colour and carry a lighter top strip unless pressed.
 */
#include "Gui/Controls/TzCustomKeyboard.h"

TzCustomKeyboard::TzCustomKeyboard (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyboardOrientation)
{
}

void TzCustomKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                      bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    auto c = juce::Colours::transparentWhite;

    // When the key is not pressed, c stays transparent, so hover alone tints the outline with the
    // hover overlay only.
    if (isDown)  c = findColour (keyDownOverlayColourId);
    if (isOver)  c = c.overlaidWith (findColour (mouseOverKeyOverlayColourId));

    g.setColour (c);
    g.drawRect (area, 1.0f);

    const auto text = getWhiteNoteText (midiNoteNumber);

    if (text.isNotEmpty())
    {
        g.setColour (textColour);
        // The font height is 0.9 of the key width and is squeezed horizontally by 0.8; a 20 px key
        // gets an 18 px font.
        g.setFont (juce::Font (0.9f * area.getWidth()).withHorizontalScale (0.8f));
        // The text box is inset 1 px from the left separator and 2 px from the bottom.
        g.drawText (text,
                    juce::Rectangle<float> (area.getX() + 1.0f, area.getY(), area.getWidth() - 1.0f, area.getHeight() - 2.0f)
                        .toNearestInt(),
                    juce::Justification::centredBottom, false);
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);
        g.fillRect (area.withWidth (1.0f));

        // Only the last key in the range also draws a line on its right edge, closing off the
        // keyboard.
        if (midiNoteNumber == getRangeEnd())
            g.fillRect (area.withX (area.getRight()).withWidth (1.0f));
    }
}

void TzCustomKeyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                      juce::Colour noteFillColour)
{
    auto c = noteFillColour;

    if (isDown)  c = c.overlaidWith (findColour (keyDownOverlayColourId));
    if (isOver)  c = c.overlaidWith (findColour (mouseOverKeyOverlayColourId));

    g.setColour (c);
    g.fillRect (area);

    // A pressed key gets the overlaid fill and an outline in its plain colour, with no strip.
    if (isDown)
    {
        g.setColour (noteFillColour);
        g.drawRect (area, 1.0f);
        return;
    }

    // The indent is the smaller side divided by 8, truncated and at least 1: a 24 x 60 key gives 3
    // and a 12 x 60 key gives 1. The strip covers the top seven eighths.
    const float indent = (float) juce::jmax (1, (int) (juce::jmin (area.getWidth(), area.getHeight()) / 8.0f));
    g.setColour (c.brighter (0.4f));
    g.fillRect (juce::Rectangle<float> (area.getX() + indent, area.getY(), area.getWidth() - 2.0f * indent,
                                        area.getHeight() * 7.0f / 8.0f));
}
