/*
 * On resize, computes the outline rectangle and then lets derived panels place their children;
 * paint fills the panel and draws that outline.
 */
#include "Gui/Common/TzOrvane_SeqPanel_Base.h"
#include "Gui/Common/TzLayoutMath.h"

void TzOrvane_SeqPanel_Base::calculateLayout()
{
    localArea = getLocalBounds();
    // The inset is 0.5% of the width and never under one pixel; a width of 400 gives 2.
    innerArea = localArea.reduced (tzlayout::atLeast1 (tzlayout::rnd (0.005f, getWidth())));
}

void TzOrvane_SeqPanel_Base::resized()
{
    calculateLayout();
    placeChildren();
}

void TzOrvane_SeqPanel_Base::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
    g.setColour (palette.colourHexa.withAlpha (0.8f));
    g.drawRoundedRectangle (innerArea.toFloat(), 4.0f, 1.0f);
}
