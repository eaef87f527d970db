/*
 * Shared overrides of the stock look for every widget look: fonts resolve through the shared
 * embedded typeface set, the slider value bubble is redrawn from one reused path, popup menus get
 * no border, and a lasso is a plain fill with a one-pixel outline.
 */
#include "TzCLAF_Base.h"

juce::Typeface::Ptr TzCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    return typefaces->forFont (font);
}

void TzCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    bubblePath.clear();
    // Corner size 1 keeps the bubble almost square. The arrow base is the smallest of 15 and a
    // fifth of each side, so a 40 x 20 body gives min(15, 8, 4) = 4. The maximum area is the body
    // grown to include the tip, so the arrow can reach it.
    bubblePath.addBubble (body.reduced (0.5f),
                          body.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f)),
                          tip,
                          1.0f,
                          juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (bubblePath);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (bubblePath, juce::PathStrokeType (1.0f));
}

juce::Font TzCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // Never below 10 pixels: the knobs of the smallest editor are about 22 high.
    return { TzFontNames::robotMedium, juce::jmax (10.0f, (float) slider.getHeight() * 0.25f), juce::Font::bold };
}

int TzCLAF_Base::getPopupMenuBorderSize()
{
    return 0;
}

void TzCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    g.fillAll (lasso.findColour (juce::LassoComponent<int>::lassoFillColourId));

    g.setColour (lasso.findColour (juce::LassoComponent<int>::lassoOutlineColourId));
    g.drawRect (lasso.getLocalBounds(), 1);
}
