/*
 * Default look of the editor for tooltips, alert windows and plain text buttons. getTooltipBounds
 * measures a tip and drawTooltip draws it, both through one text layout, so the box fits the drawn
 * text. createAlertWindow builds an alert with the buttons and key shortcuts from alertButtonsFor.
 * drawAlertBox gathers the window's colours and state into an AlertFace before paintAlertFace
 * draws it. installAsDefault sets the look as the default and then drops cached typefaces.
 */
#include "TzCLAF_Main.h"

namespace
{
    // Both measuring and drawing must lay the tip out identically, or the text would not fit the
    // box that was sized for it.
    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour)
    {
        constexpr float tooltipFontHeight = 13.0f;
        constexpr float maxTooltipWidth = 400.0f;

        juce::AttributedString s;
        s.setJustification (juce::Justification::centred);
        // Lines are balanced rather than filled greedily, so a long tip wraps into lines of
        // similar length no wider than 400 pixels.
        s.append (text, juce::Font (tooltipFontHeight, juce::Font::bold), colour);

        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (s, maxTooltipWidth);
        return layout;
    }
}

//==============================================================================
void TzCLAF_Main::installAsDefault (TzCLAF_Main* look)
{
    juce::LookAndFeel::setDefaultLookAndFeel (look);
    // Clearing the cache makes fonts resolved under the previous default look be looked up again
    // through this one.
    juce::Typeface::clearTypefaceCache();
}

//==============================================================================
juce::Rectangle<int> TzCLAF_Main::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                    juce::Rectangle<int> parentArea)
{
    // The colour does not matter for measuring; only the layout's size is used.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);

    // Adds 7 pixels of padding on each side horizontally and 3 vertically.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // Open away from the nearer screen edges so the tip does not cover the pointer.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - w - 12 : screenPos.x + 24;
    // Example in a 1000 x 800 area: a pointer at (700, 500) puts a 100 x 30 tip at x 588, y 464. A
    // pointer at (100, 100) puts it at x 124, y 106.
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;

    // A tip that would run off an edge is moved back inside the parent area.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void TzCLAF_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

//==============================================================================
std::vector<TzCLAF_Main::AlertButton> TzCLAF_Main::alertButtonsFor (const juce::String& button1, const juce::String& button2,
                                                                     const juce::String& button3, int numButtons)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress ret (juce::KeyPress::returnKey);

    // A single button answers both Escape and Return and gives result 0.
    if (numButtons == 1)
        return { { button1, 0, escape, ret } };

    // Each of the first two buttons gets its first letter in lower case as a shortcut, so "Yes"
    // and "No" give y and n.
    const juce::KeyPress button1ShortCut ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress button2ShortCut ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

    // One letter can only answer one button: the first keeps it.
    if (button1ShortCut == button2ShortCut)
        button2ShortCut = juce::KeyPress();

    // With two buttons, the first answers Return for result 1 and the second Escape for 0. With
    // three, results are 1, 2 and 0; only the last takes Escape, it has no letter, and none takes
    // Return. Any other count gives no buttons.
    if (numButtons == 2)
        return { { button1, 1, ret, button1ShortCut },
                 { button2, 0, escape, button2ShortCut } };

    if (numButtons == 3)
        return { { button1, 1, button1ShortCut, {} },
                 { button2, 2, button2ShortCut, {} },
                 { button3, 0, escape, {} } };

    return {};
}

juce::AlertWindow* TzCLAF_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // Allocated here and handed to the caller; this look keeps no reference to it.
    auto* aw = new juce::AlertWindow (title, message, iconType, associatedComponent);

    // The alert's buttons are text only: their fills resolve to these transparent colours.
    aw->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    aw->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));

    for (auto& b : alertButtonsFor (button1, button2, button3, numButtons))
        aw->addButton (b.text, b.result, b.key1, b.key2);

    return aw;
}

void TzCLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    AlertFace face;
    face.bounds = alert.getLocalBounds();
    face.background = alert.findColour (juce::AlertWindow::backgroundColourId);
    face.text = alert.findColour (juce::AlertWindow::textColourId);
    face.iconType = alert.getAlertType();
    // An alert counts as having extra content when it holds extra components or more than two
    // buttons. That further caps the icon by the text height plus 50.
    face.hasExtraContent = alert.containsAnyExtraComponents() || alert.getNumButtons() > 2;

    paintAlertFace (g, face, textArea, textLayout);
}

void TzCLAF_Main::paintAlertFace (juce::Graphics& g, const AlertFace& face,
                                  const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.setColour (face.background);
    g.fillRect (face.bounds);

    auto iconSize = juce::jmin (alertIconSpace + 50, face.bounds.getHeight() + 20);

    if (face.hasExtraContent)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // The icon is pushed partly out of the top-left corner so only a large, cropped symbol shows.
    const juce::Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);
    // Text keeps its full width when there is no icon; otherwise it is shifted right by
    // alertIconSpace and narrowed by the same amount.
    int iconSpaceUsed = 0;

    if (face.iconType != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (face.iconType == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55ff5555;
            character = '!';

            // A triangle spanning the icon square with its apex at the top middle, then rounded at
            // its corners by 5.
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());

            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            const auto isInfo = face.iconType == juce::MessageBoxIconType::InfoIcon;
            colour = isInfo ? 0x605555ffu : 0x40b69900u;
            character = isInfo ? 'i' : '?';

            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        // The character is fitted centred at 90 % of the icon height, and its outline is appended
        // to the shape.
        glyphs.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                              juce::Justification::centred, false);
        glyphs.createPath (icon);

        // Even-odd filling cuts the character out of the shape.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        iconSpaceUsed = alertIconSpace;
    }

    g.setColour (face.text);
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              textArea.getWidth() - iconSpaceUsed, textArea.getHeight()).toFloat());

    // A faint diagonal sheen over the left of the window; the window has no outline.
    const auto bounds = face.bounds.toFloat();
    // For a 300 x 200 window the sheen runs from the top-left corner to x 165 on the top edge and
    // x 30 on the bottom edge.
    juce::Path sheen;
    sheen.startNewSubPath (bounds.getX(), bounds.getY());
    sheen.lineTo (bounds.getWidth() * 0.55f, bounds.getY());
    sheen.lineTo (bounds.getWidth() * 0.1f, bounds.getHeight());
    sheen.lineTo (bounds.getX(), bounds.getHeight());
    sheen.closeSubPath();

    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillPath (sheen);
}

int TzCLAF_Main::getAlertBoxWindowFlags()
{
    // The alert appears on the taskbar and casts a drop shadow; no other native window flags are
    // set.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int TzCLAF_Main::getAlertWindowButtonHeight()
{
    return 28;
}

juce::Font TzCLAF_Main::getAlertWindowTitleFont()
{
    return { TzFontNames::robotMedium, 11.2f, juce::Font::bold };
}

juce::Font TzCLAF_Main::getAlertWindowMessageFont()
{
    return { TzFontNames::robotMedium, 19.6f, juce::Font::bold };
}

juce::Font TzCLAF_Main::getAlertWindowFont()
{
    return { TzFontNames::robotMedium, 14.0f, juce::Font::bold };
}

//==============================================================================
void TzCLAF_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool, bool)
{
    // Plain buttons are a flat fill of the button's own colour; hover and press do not tint it.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    // The whole rectangle is filled, so connected-edge flags do not change the shape.
    g.fillRect (0, 0, button.getWidth(), button.getHeight());
}

void TzCLAF_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    const juce::Font font (TzFontNames::robotMedium, (float) juce::roundToInt ((float) height * 0.8f), juce::Font::bold);
    g.setFont (font);

    // The text colours come from the look-and-feel so every plain button in the editor matches.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    // Example for a 100 x 30 button: font 24, yIndent 4, cornerSize 15. Each indent is min(14, 2 +
    // 7) = 9, or 2 + 3 = 5 on a connected side, which leaves 82 for the text.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (height, width) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent  = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft()  ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // A button too narrow for both indents draws no text at all.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - yIndent * 2,
                          juce::Justification::centred, 1);
}
