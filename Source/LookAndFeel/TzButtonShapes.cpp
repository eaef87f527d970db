/*
 * Draws button backgrounds. connectedRoundedRect makes an outline whose corners are square
 * wherever the button joins a neighbour. fillFlat fills that outline in one colour, and
 * TzShadedButtonShape caches it and fills it with a vertical gradient plus a light top edge and a
 * dark rim. Both boost saturation with keyboard focus, lower alpha when disabled, and shift the
 * colour towards contrast on hover or press.
 */
#include "TzButtonShapes.h"

juce::Path TzButtonShapes::connectedRoundedRect (const juce::Button& button, float cornerSize)
{
    const auto left   = button.isConnectedOnLeft();
    const auto right  = button.isConnectedOnRight();
    const auto top    = button.isConnectedOnTop();
    const auto bottom = button.isConnectedOnBottom();

    juce::Path p;
    // Inset by half a pixel so a 1 px stroke stays inside the button; a corner is rounded only if
    // neither side meeting there is connected, so a button joined on its left keeps rounded
    // corners on the right only.
    p.addRoundedRectangle (0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f,
                           cornerSize, cornerSize,
                           ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return p;
}

void TzButtonShapes::fillFlat (juce::Graphics& g, const juce::Button& button, juce::Colour base,
                               bool contrastWhenOver, bool isOver, bool isDown)
{
    auto colour = base.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 1.0f)
                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // With contrastWhenOver, only hover changes the colour, by 0.2 if also pressed; otherwise
    // hover or press alone shifts it.
    if (contrastWhenOver)
    {
        if (isOver)
            colour = colour.contrasting (isDown ? 0.2f : 0.1f);
    }
    else if (isDown || isOver)
    {
        colour = colour.contrasting (isDown ? 0.2f : 0.1f);
    }

    // Skipped at width or height 1 or less, where the inset outline would be empty.
    if (button.getWidth() - 1 > 0 && button.getHeight() - 1 > 0)
    {
        g.setColour (colour);
        g.fillPath (connectedRoundedRect (button, 4.0f));
    }
}

//==============================================================================
void TzShadedButtonShape::update (const juce::Button& button)
{
    // Only a width change rebuilds the cache; a new height or new connected edges at the same
    // width reuse the stored shape.
    if (button.getWidth() == cachedWidth)
        return;

    cachedWidth = button.getWidth();
    bounds = button.getLocalBounds();
    reducedBounds = bounds.reduced (1);
    textArea = reducedBounds.reduced (1, 0);
    shapeHeight = (float) button.getHeight() - 1.0f;
    shape = TzButtonShapes::connectedRoundedRect (button, 4.0f);
}

void TzShadedButtonShape::fill (juce::Graphics& g, const juce::Button& button, const juce::Colour& backgroundColour,
                                bool isOver, bool isDown)
{
    update (button);

    auto colour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                  .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (isDown || isOver)
        colour = colour.contrasting (isDown ? 0.2f : 0.1f);

    const auto e = shapeHeight;

    // A height of 1 or less yields no shape height, so nothing is drawn.
    if (e <= 0.0f)
        return;

    const auto alpha = colour.getFloatAlpha();
    const auto brightness = colour.getBrightness();

    g.setGradientFill (juce::ColourGradient (colour.brighter (0.04f), 0.0f, 0.0f,
                                             colour.darker (0.28f), 0.0f, e, false));
    g.fillPath (shape);

    // A light edge just inside the top and a dark edge around the shape give it depth.
    g.setColour (juce::Colours::white.withAlpha (0.4f * alpha * brightness * brightness));
    // The highlight alpha goes with brightness squared, so dark colours get almost none; the shape
    // is shifted down 1 px and squeezed by (e − 1.6) / e, e.g. 17.4 / 19 for e = 19, keeping the
    // line just inside the top.
    g.strokePath (shape, juce::PathStrokeType (1.0f),
                  juce::AffineTransform::translation (0.0f, 1.0f).scaled (1.0f, (e - 1.6f) / e));

    // The dark rim strokes the shape unchanged, at 0.4 of the colour's alpha.
    g.setColour (juce::Colours::black.withAlpha (0.4f * alpha));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}
