/*
 * Draws the settings drop-down box with a pair of arrow triangles, and the popup menu it opens.
 * getIdealPopupMenuItemSize measures items and drawPopupMenuItem draws them, and both take their
 * font from getPopupItemFont. That font is capped at the item height divided by
 * itemHeightPerFontHeight, so a measured item holds the text drawn in it. Separators are a faint
 * one-pixel line across the item's middle.
 */
#include "TzCLAF_FlatMenu.h"

void TzCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                    int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const juce::Rectangle<int> boxBounds (0, 0, width, height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (boxBounds.toFloat(), 1.0f);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (boxBounds, 1);

    const auto bx = (float) buttonX;
    const auto by = (float) buttonY;
    const auto bw = (float) buttonW;
    const auto bh = (float) buttonH;

    juce::Path arrows;
    // The two triangles sit in the button area, pointing up and down, with a gap between 45 % and
    // 55 % of its height. Both span 30 % to 70 % of its width.
    arrows.addTriangle (bx + 0.5f * bw, by + 0.25f * bh, bx + 0.7f * bw, by + 0.45f * bh, bx + 0.3f * bw, by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh, bx + 0.7f * bw, by + 0.55f * bh, bx + 0.3f * bw, by + 0.55f * bh);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 0.68f : 0.3f));
    g.fillPath (arrows);
}

juce::Font TzCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Font height is 80 % of the box height, rounded: a 25-high box gets 20.
    return { TzFontNames::robotBold, (float) juce::roundToInt ((float) box.getHeight() * 0.8f), juce::Font::bold };
}

void TzCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto w = box.getWidth();
    const auto h = box.getHeight();

    // The right 28 % is left to the arrows.
    label.setBounds (1, 1, w - juce::roundToInt ((float) w * 0.28f), h - juce::roundToInt ((float) h * 0.03f));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setMinimumHorizontalScale (0.1f);
}

//==============================================================================
juce::Font TzCLAF_FlatMenu::getPopupItemFont (int itemHeight)
{
    auto font = getPopupMenuFont();

    // A height of 0 or less means no fixed item height, and the popup font is returned unchanged.
    // Otherwise a 24-high item caps the font at 24 / 1.2 = 20, while a smaller font is kept as it
    // is.
    if (itemHeight > 0)
    {
        const auto maxFontHeight = (float) itemHeight / itemHeightPerFontHeight;

        if (font.getHeight() > maxFontHeight)
            font.setHeight (maxFontHeight);
    }

    return font;
}

void TzCLAF_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                 int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator is a tenth of the item height, or 10 when no height is set.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    const auto font = getPopupItemFont (standardMenuItemHeight);

    // With no fixed height an item is 1.3 font heights tall. The width adds two item heights to
    // the text width.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight
                                             : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

void TzCLAF_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Moves the top down by about half the height so the one-pixel line lands mid-item.
        r.removeFromTop (juce::roundToInt (((float) r.getHeight() * 0.5f) - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto textColour = textColourToUse == nullptr ? findColour (juce::PopupMenu::textColourId)
                                                       : *textColourToUse;

    auto r = area.reduced (1);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);

        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // Side inset is 5 pixels, or a twentieth of the width on items under 100 wide.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    // Limited by the item's own height, the same rule as when the item was measured, so the text
    // drawn is the text that was measured.
    const auto font = getPopupItemFont (area.getHeight());
    const auto maxFontHeight = (float) area.getHeight() / itemHeightPerFontHeight;
    g.setFont (font);

    // The icon or tick column is one capped font height wide, and it is taken even when there is
    // neither.
    auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // After an icon a further half column is kept as a gap; a tick gets none.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // The submenu arrow is 60 % of the uncapped popup font's ascent high, and takes that much
        // width from the right.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path path;
        path.startNewSubPath (x, halfH - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, halfH);
        path.lineTo (x, halfH + arrowH * 0.5f);

        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    // Three pixels are kept at the right of the text. A shortcut is drawn right-justified in the
    // same area, at three quarters of the font height and 95 % width.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);

        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
