/*
 * Builds sixteen chain slots, each a number label above a pattern menu, with a row of LED cells
 * above them. attachSlots binds each menu to its slot parameter. setSlotValue subscribes to the
 * playing-slot value, and each change schedules one async pass that repaints only the two LED
 * cells involved. layoutFor turns the component size into every rectangle; resized stores the
 * result and places the children; paint and the async pass draw from that stored layout.
 */
#include "Gui/Chainer/TzPatternChainnerUnit.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"

TzPatternChainnerUnit::TzPatternChainnerUnit()
{
    // n counts from 1 for the shown number; the arrays are indexed from n - 1.
    for (int n = 1; n <= numSlots; ++n)
    {
        auto& label = slotLabels[(size_t) n - 1];
        label.setName ("steplabel");
        label.setLookAndFeel (&stepNumbLabelLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        // Full colour, so that a slot number still reads when its slot is dimmed.
        label.setColour (juce::Label::textColourId, palette.colourPattern);
        label.setText (juce::String (n), juce::dontSendNotification);
        addAndMakeVisible (label);

        auto& menu = slotMenus[(size_t) n - 1];
        menu.setName ("Chainner Step Pattern Menu");
        menu.setLookAndFeel (&flatButtonMenuLook);
        menu.setEditableText (false);
        menu.setJustificationType (juce::Justification::centredLeft);
        menu.setScrollWheelEnabled (true);
        menu.setColour (juce::ComboBox::backgroundColourId, palette.colourPattern.withAlpha (0.2f));
        menu.setColour (juce::ComboBox::textColourId, palette.colourPattern.brighter (0.15f));
        menu.setColour (juce::ComboBox::outlineColourId, palette.colourPattern.withAlpha (0.5f));

        // Item ids start at 1 because a ComboBox id of 0 means nothing is selected; here each id
        // equals the pattern number it shows.
        for (int pattern = 1; pattern <= 12; ++pattern)
            menu.addItem (juce::String (pattern), pattern);

        addAndMakeVisible (menu);
    }

    // These popup colours live on the one look that all sixteen menus share.
    flatButtonMenuLook.setColour (juce::PopupMenu::backgroundColourId, palette.colourPattern.darker (0.5f));
    flatButtonMenuLook.setColour (juce::PopupMenu::textColourId, palette.colourBase);
    flatButtonMenuLook.setColour (juce::PopupMenu::highlightedTextColourId, palette.colourPattern.brighter (0.15f));
    flatButtonMenuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette.colourBase);

    // Opaque is valid because paint fills the whole bounds with the base colour first.
    setOpaque (true);
}

TzPatternChainnerUnit::~TzPatternChainnerUnit()
{
    slotValue.removeListener (this);

    // Attachments are released here, while the menus they are bound to still exist.
    for (auto& attachment : slotAttachments)
        attachment.reset();
}

void TzPatternChainnerUnit::attachSlots (juce::AudioProcessorValueTreeState& parameters)
{
    // Each call replaces every previous attachment; slot k is bound to the parameter at the
    // chainer-slot index k.
    for (int slot = 0; slot < numSlots; ++slot)
        slotAttachments[(size_t) slot] = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            parameters, TzParamTable::getId (TzParamTable::indexOf (TzParamSetting::chainerSlot, slot)), slotMenus[(size_t) slot]);
}

void TzPatternChainnerUnit::setSlotValue (juce::Value chainerSlot)
{
    slotValue.removeListener (this);
    slotValue.referTo (chainerSlot);
    slotValue.addListener (this);
    // Schedules a pass at once, so the strip shows the new source's current slot without waiting
    // for it to change.
    triggerAsyncUpdate();
}

void TzPatternChainnerUnit::setVisibleCount (int n)
{
    for (int i = 0; i < numSlots; ++i)
    {
        // For example, n = 4 keeps slots 0..3 at full opacity and dims 4..15 to dimmedAlpha; n <=
        // 0 dims all and n >= 16 dims none. Dimmed slots stay enabled.
        const float alpha = i < n ? 1.0f : dimmedAlpha;
        slotLabels[(size_t) i].setAlpha (alpha);
        slotMenus[(size_t) i].setAlpha (alpha);
    }
}

void TzPatternChainnerUnit::valueChanged (juce::Value&)
{
    // The engine writes the slot from its publishing timer; the strip repaints a turn later so
    // several slot changes in a row cost one repaint.
    triggerAsyncUpdate();
}

void TzPatternChainnerUnit::handleAsyncUpdate()
{
    // Only the LED that goes out and the one that lights are drawn again.
    const int slot = (int) slotValue.getValue();
    if (slot == currentSlot)
        return;

    // An index outside 0..15 maps to an empty rectangle, so repainting it marks nothing dirty.
    const auto ledOf = [this] (int index)
    {
        return juce::isPositiveAndBelow (index, numSlots) ? layout.ledAreas[(size_t) index] : juce::Rectangle<int>();
    };

    // The old index must be read before it is overwritten; both repaints are deferred, so each
    // cell is drawn with the new currentSlot.
    repaint (ledOf (currentSlot));
    currentSlot = slot;
    repaint (ledOf (currentSlot));
}

TzPatternChainnerUnit::Layout TzPatternChainnerUnit::layoutFor (int width, int height)
{
    using namespace tzlayout;
    Layout l;

    l.ledStrip = { 0, 0, width, height - trunc (0.94f, height) };

    // c is the column width. For example, width 800 gives c = 49 and x0 = (800 - 784) / 2 = 8, so
    // the columns run from 8 to 792.
    const int c = trunc (0.0624f, width);
    const int x0 = trunc ((float) (width - numSlots * c) * 0.5f);

    // The jmin keeps the label top inside the component when the height is tiny; the gaps are
    // never under one pixel.
    const int labelY = juce::jmin (height - 1, l.ledStrip.getBottom() + atLeast1 (rnd (0.07f, height)));
    const int labelHeight = trunc (0.47f * (float) (height - 1 - labelY));

    const int menuBottom = rnd (0.99f, height);
    const int menuY = juce::jmin (menuBottom, labelY + labelHeight + atLeast1 (rnd (0.08f, height)));

    for (int i = 0; i < numSlots; ++i)
    {
        const int x = x0 + i * c;
        l.labelAreas[(size_t) i] = { x, labelY, c, labelHeight };
        l.menuAreas[(size_t) i] = { x, menuY, c, menuBottom - menuY };
        l.ledAreas[(size_t) i] = { x, l.ledStrip.getY(), c, l.ledStrip.getHeight() };
    }

    // Narrows the strip to the span of the columns, ending at the last column's right edge (x0 +
    // 16c).
    l.ledStrip = l.ledStrip.withLeft (x0).withRight (l.menuAreas.back().getRight());
    return l;
}

void TzPatternChainnerUnit::resized()
{
    // The layout is kept so that paint and handleAsyncUpdate use exactly the rectangles given to
    // the children.
    layout = layoutFor (getWidth(), getHeight());

    for (size_t i = 0; i < (size_t) numSlots; ++i)
    {
        slotLabels[i].setBounds (layout.labelAreas[i]);
        slotMenus[i].setBounds (layout.menuAreas[i]);
    }
}

void TzPatternChainnerUnit::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);

    g.setColour (palette.colourPattern.withAlpha (0.18f));
    g.fillRect (layout.ledStrip);

    // A published slot outside 0..15 leaves every LED unlit.
    if (currentSlot >= 0 && currentSlot < numSlots)
    {
        g.setColour (palette.colourPattern.brighter (0.1f).withAlpha (0.9f));
        g.fillRect (layout.ledAreas[(size_t) currentSlot]);
    }
}
