/*
 * Builds a pair of text buttons labelled "R" and "C" that share one look and one colour scheme,
 * and splits its bounds between them. buttonBoundsFor is static and pure. resized recomputes the
 * split through calculateLayout, then applies the two rectangles.
 */
#include "Gui/Hexa/TzOrvane_SeqPanel_RndRstButton.h"
#include "Gui/Common/TzLayoutMath.h"

TzOrvane_SeqPanel_RndRstButton::TzOrvane_SeqPanel_RndRstButton()
{
    const char* const texts[] { "R", "C" };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setButtonText (texts[i]);
        // Each button shows a pointing-hand cursor and uses the hexa colours: full colour when on,
        // the faint variant when off.
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setLookAndFeel (&rndRstButtonLook);
        button.setColour (juce::TextButton::buttonOnColourId, palette.colourHexa);
        button.setColour (juce::TextButton::buttonColourId, palette.colourHexaFaint);
        button.setColour (juce::TextButton::textColourOnId, palette.colourBase);
        button.setColour (juce::TextButton::textColourOffId, palette.colourHexa.withAlpha (0.7f));
    }

    setOpaque (true);
}

std::array<juce::Rectangle<int>, 2> TzOrvane_SeqPanel_RndRstButton::buttonBoundsFor (juce::Rectangle<int> bounds)
{
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    // The gap is 5% of the width; any value below 2 becomes 1, so the buttons never touch and
    // never lose more than one pixel to a tiny gap.
    int gap = tzlayout::trunc (0.05f, w);
    if (gap < 2)
        gap = 1;

    // For w = 40 and a gap of 2, the first button is 19 wide, the second starts at x + 21 and is
    // also 19 wide; any odd leftover pixel goes to the second button, which runs to the right
    // edge.
    const int buttonWidth = tzlayout::trunc ((float) (w - gap) * 0.5f);
    // jmin keeps the second button's x inside the bounds, so its width cannot go negative.
    const int secondX = juce::jmin (x + buttonWidth + gap, x + w);

    return { juce::Rectangle<int> (x, y, buttonWidth, h), juce::Rectangle<int> (secondX, y, x + w - secondX, h) };
}

void TzOrvane_SeqPanel_RndRstButton::calculateLayout()
{
    localArea = getLocalBounds();
    buttonAreas = buttonBoundsFor (localArea);
}

void TzOrvane_SeqPanel_RndRstButton::resized()
{
    calculateLayout();
    buttons[0].setBounds (buttonAreas[0]);
    buttons[1].setBounds (buttonAreas[1]);
}

void TzOrvane_SeqPanel_RndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
}
