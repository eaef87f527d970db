/*
 * Shows a legend keyboard from key 36 to 85 on a keyboard state of its own, with a redraw helper,
 * plus the "Midi Note Input" toggle, which bindToggle later attaches to a parameter. The
 * keyboard's alpha follows the toggle, updated on construction, on binding and on every click. The
 * static layoutFor derives every rectangle and the white-key width from the panel size. resized
 * applies the key width and the bounds; paint draws the frame, the two zone captions and the
 * toggle caption from the stored layout.
 */
#include "Gui/Settings/TzMidiKeyCtrlPanel.h"
#include "Gui/Common/TzLayoutMath.h"
#include "LookAndFeel/TzTypefaces.h"

namespace
{
    // Zero alpha, so whatever uses this colour draws nothing.
    const juce::Colour transparentGrey { 0x00dddddd };

    juce::Font captionFont (float height)
    {
        // jlimit keeps the font height positive even when a zone's height comes to zero.
        return juce::Font (TzFontNames::robotMedium, juce::jlimit (0.1f, 10000.0f, height), juce::Font::plain);
    }
}

TzMidiKeyCtrlPanel::TzMidiKeyCtrlPanel()
{
    legendKeyboard = std::make_unique<TzCustomKeyboard> (legendKeyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    // The redraw helper takes a reference to the keyboard, so it is made after the keyboard; being
    // declared later, it is also destroyed first.
    legendKeyboardRedraw = std::make_unique<TzKeyboardRedraw> (*legendKeyboard, legendKeyboardState);
    legendKeyboard->setScrollButtonsVisible (false);
    legendKeyboard->setAvailableRange (lowestKey, highestKey);
    legendKeyboard->setLowestVisibleKey (lowestKey);
    legendKeyboard->setBlackNoteLengthProportion (0.5f);
    // The keyboard takes clicks itself, while its children receive none.
    legendKeyboard->setInterceptsMouseClicks (true, false);
    legendKeyboard->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, palette.colourBase);
    legendKeyboard->setColour (juce::MidiKeyboardComponent::blackNoteColourId, palette.colourPattern);
    legendKeyboard->setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, palette.colourPattern.withAlpha (0.7f));
    // The mouse-over and key-down overlays have zero alpha, so clicking the legend shows no
    // highlight.
    legendKeyboard->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x00dddddd));
    legendKeyboard->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0x00cc6699));
    legendKeyboard->setColour (juce::MidiKeyboardComponent::textLabelColourId, palette.colourPattern);
    legendKeyboard->setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, transparentGrey);
    legendKeyboard->setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, transparentGrey);
    legendKeyboard->setColour (juce::MidiKeyboardComponent::shadowColourId, transparentGrey);
    addAndMakeVisible (*legendKeyboard);

    midiInputToggle.setClickingTogglesState (true);
    midiInputToggle.addListener (this);
    midiInputToggle.setColour (juce::TextButton::buttonColourId, palette.colourPattern.withAlpha (0.25f));
    midiInputToggle.setColour (juce::TextButton::buttonOnColourId, palette.colourPattern.brighter (0.15f));
    midiInputToggle.setColour (juce::TextButton::textColourOffId, palette.colourPattern.withAlpha (0.7f));
    midiInputToggle.setColour (juce::TextButton::textColourOnId, palette.colourBase);
    addAndMakeVisible (midiInputToggle);

    // The toggle starts off, so the legend is faded to fadedAlpha until a click or bindToggle
    // changes the toggle state.
    updateKeyboardAlpha();
}

TzMidiKeyCtrlPanel::~TzMidiKeyCtrlPanel()
{
    // The attachment goes first, while the button it refers to still exists.
    midiInputAttachment.reset();
    midiInputToggle.removeListener (this);
}

void TzMidiKeyCtrlPanel::bindToggle (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    // A second call replaces and destroys the earlier attachment; the alpha is then refreshed from
    // whatever toggle state the attachment has applied.
    midiInputAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, parameterId,
                                                                                                  midiInputToggle);
    updateKeyboardAlpha();
}

void TzMidiKeyCtrlPanel::buttonClicked (juce::Button*)
{
    updateKeyboardAlpha();
}

void TzMidiKeyCtrlPanel::updateKeyboardAlpha()
{
    legendKeyboard->setAlpha (midiInputToggle.getToggleState() ? 1.0f : fadedAlpha);
}

TzMidiKeyCtrlPanel::Layout TzMidiKeyCtrlPanel::layoutFor (int width, int height)
{
    using namespace tzlayout;
    Layout l;

    l.inner = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height)
                  .reduced ((float) atLeast1 (rnd (0.014f, width)));
    const auto innerInt = l.inner.toNearestInt();

    // The keys are inset by 2.5% of the width, then moved to run vertically from 37% to 62% of the
    // height.
    auto keys = innerInt.reduced (rnd (0.025f, width), rnd (0.2f, height));
    keys.setTop (rnd (0.37f, height));
    keys.setHeight (rnd (0.62f, height) - rnd (0.37f, height));

    // One 29th of the width per white key (36 … 84), never below 2 pixels.
    l.keyWidth = juce::jmax (2, trunc ((float) keys.getWidth() * 0.03448276f));

    // Centres the keys on the panel's middle, then makes them one pixel wider.
    keys.setX (rnd (0.5f, width) - keys.getWidth() / 2);
    keys.setWidth (keys.getWidth() + 1);
    l.keyboard = keys;

    const int captionBottom = rnd (0.835f, height);
    // The caption band starts just below the keys and ends at 83.5% of the height; jmin keeps its
    // top above its bottom, so the height never goes negative.
    const int captionTop = juce::jmin (captionBottom, keys.getBottom() + atLeast1 (rnd (0.08f, height)));
    const int k = l.keyWidth;

    // With k = 20, Pattern Change covers 7 white keys (140 pixels from keys.getX() + 1), and
    // Transpose starts 14 keys further at +281 and is 302 wide, i.e. 15 keys plus 2 pixels.
    l.patternChange = { keys.getX() + 1, captionTop, 7 * k, captionBottom - captionTop };
    l.transpose = { keys.getX() + 1 + 14 * k, captionTop, 15 * k + 2, captionBottom - captionTop };

    const int side = trunc (0.047f, innerInt.getWidth());
    // The toggle is a square whose side is 4.7% of the inner width; its caption sits to its right
    // with the same top and height.
    l.toggle = { trunc (7.0f * (float) k * 0.17f), rnd (0.121f, height), side, side };
    l.toggleCaption = { l.toggle.getRight() + rnd (0.02f, width), l.toggle.getY(), rnd (0.7f, width), side };
    return l;
}

void TzMidiKeyCtrlPanel::resized()
{
    const int previousKeyWidth = layout.keyWidth;
    layout = layoutFor (getWidth(), getHeight());

    // The key width is only set when it differs from the previous layout or from the keyboard's
    // own value.
    if (layout.keyWidth != previousKeyWidth || legendKeyboard->getKeyWidth() != (float) layout.keyWidth)
        legendKeyboard->setKeyWidth ((float) layout.keyWidth);

    // Bounds are set after the key width so the keyboard lays out with its final key size.
    legendKeyboard->setBounds (layout.keyboard);
    midiInputToggle.setBounds (layout.toggle);
}

void TzMidiKeyCtrlPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);

    g.setColour (palette.colourPattern.withAlpha (0.8f));
    g.drawRoundedRectangle (layout.inner, 4.0f, 1.0f);

    // Each zone gets 1-pixel lines at its left and right edges and a one-line centred caption,
    // which may shrink to 30% horizontally to fit.
    auto drawZone = [&g] (juce::Rectangle<int> area, const juce::String& text, float fontFactor)
    {
        g.fillRect (area.getX(), area.getY(), 1, area.getHeight());
        g.fillRect (area.getRight() - 1, area.getY(), 1, area.getHeight());
        g.setFont (captionFont ((float) tzlayout::trunc (fontFactor, area.getHeight())));
        g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
    };

    drawZone (layout.patternChange, "Pattern Change", 0.82f);
    drawZone (layout.transpose, "Transpose", 0.9f);

    g.setFont (captionFont ((float) tzlayout::trunc (0.85f, layout.toggleCaption.getHeight())));
    g.drawFittedText ("Midi Note Input", layout.toggleCaption, juce::Justification::centredLeft, 1, 0.3f);
}
