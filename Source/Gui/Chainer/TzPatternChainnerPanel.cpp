/*
 * Builds the chainer page: the pattern selector with its label and Copy/Paste pair, and the chain
 * unit with its on/off toggle and its size and speed menus, all in the pattern accent colour. The
 * toggle and both menus follow parameters through attachments, the selector and the chain slots
 * are attached by their own classes, and Copy/Paste run editor commands. resized places every
 * child from layoutFor, which derives each rectangle from the panel's width and height alone.
 * paint outlines the inner area that resized stored.
 */
#include "Gui/Chainer/TzPatternChainnerPanel.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"

TzPatternChainnerPanel::TzPatternChainnerPanel (juce::AudioProcessorValueTreeState& parameters,
                                                const TzCommandRunner& runCommand, juce::Value chainerSlot)
{
    const auto accent = palette.colourPattern;

    addAndMakeVisible (chainUnit);

    for (auto* label : { &patternLabel, &chainerLabel })
    {
        // Labels are only drawn and pass clicks through to whatever lies beneath.
        label->setLookAndFeel (&outlinedParamLabelLook);
        label->setInterceptsMouseClicks (false, false);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, accent.withAlpha (0.9f));
        label->setColour (juce::Label::backgroundColourId, accent.withAlpha (0.57f));
        addAndMakeVisible (label);
    }
    patternLabel.setText ("Pattern", juce::dontSendNotification);
    chainerLabel.setText ("Chainer", juce::dontSendNotification);

    copyButton.setButtonText ("Copy");
    copyButton.setComponentID ("copy_pattern");
    pasteButton.setButtonText ("Paste");
    pasteButton.setComponentID ("paste_pattern");
    // Drawn as one pair: the edges where they meet are square.
    copyButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    pasteButton.setConnectedEdges (juce::Button::ConnectedOnLeft);

    for (auto* button : { &copyButton, &pasteButton })
    {
        button->setLookAndFeel (&flatPushButtonLook);
        // Both buttons carry the Paste caption under the look-and-feel's widest-text property, so
        // the look-and-feel is handed the same text for both.
        button->getProperties().set (TzCLAF_FlatPushButton::widestTextProperty, pasteButton.getButtonText());
        button->setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.15f));
        button->setColour (juce::TextButton::buttonColourId, accent.withAlpha (0.15f));
        button->setColour (juce::TextButton::textColourOnId, palette.colourBase);
        button->setColour (juce::TextButton::textColourOffId, accent.withAlpha (0.8f));
        addAndMakeVisible (button);
    }

    tzcommands::wire (copyButton, TzEditorCommand::copyPattern, runCommand);
    tzcommands::wire (pasteButton, TzEditorCommand::pastePattern, runCommand);

    patternSelector = std::make_unique<TzOrvane_SettingPanel_PatternButton>();
    addAndMakeVisible (*patternSelector);
    // The selector drives the patternSnapshot parameter, so choosing a button changes the pattern
    // shown.
    patternSelector->attachParameter (parameters, TzParamTable::getId (TzParamTable::patternSnapshot));

    chainUnit.attachSlots (parameters);
    chainUnit.setSlotValue (chainerSlot);

    chainerToggle.setLookAndFeel (&powerButtonLook);
    chainerToggle.setClickingTogglesState (true);
    chainerToggle.setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.15f));
    chainerToggle.setColour (juce::TextButton::buttonColourId, accent.withAlpha (0.25f));
    chainerToggle.setColour (juce::TextButton::textColourOnId, palette.colourBase);
    chainerToggle.setColour (juce::TextButton::textColourOffId, accent.withAlpha (0.7f));
    addAndMakeVisible (chainerToggle);

    for (auto* menu : { &sizeMenu, &speedMenu })
    {
        menu->setLookAndFeel (&flatMenuLook);
        menu->setEditableText (false);
        menu->setJustificationType (juce::Justification::centredLeft);
        menu->setScrollWheelEnabled (true);
        menu->setColour (juce::ComboBox::backgroundColourId, palette.colourBase);
        menu->setColour (juce::ComboBox::textColourId, accent);
        menu->setColour (juce::ComboBox::outlineColourId, accent.withAlpha (0.5f));
        addAndMakeVisible (menu);
    }

    sizeMenu.setName ("Chainner Step Size");
    for (int n = 1; n <= TzPatternChainnerUnit::numSlots; ++n)
        sizeMenu.addItem ("Size " + juce::String (n), n);
    // Only the size menu is listened to, because its choice also sets how many slots the chain
    // unit shows.
    sizeMenu.addListener (this);

    speedMenu.setName ("Chainner Speed");
    speedMenu.addItem ("Every 4step", 1);
    speedMenu.addItem ("Every 8step", 2);
    speedMenu.addItem ("Every 16step", 3);
    // IDs 4 to 6 are plain items with dashed text, so the menu lists six entries.
    for (int id = 4; id <= 6; ++id)
        speedMenu.addItem ("--------", id);

    // These colours are set on the shared look-and-feel, so both menus' popups get them.
    flatMenuLook.setColour (juce::PopupMenu::backgroundColourId, accent.darker (0.5f));
    flatMenuLook.setColour (juce::PopupMenu::textColourId, palette.colourBase);
    flatMenuLook.setColour (juce::PopupMenu::highlightedTextColourId, accent.brighter (0.15f));
    flatMenuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette.colourBase);

    using Attachments = juce::AudioProcessorValueTreeState;
    // The attachments are created after the items are added and the size listener is registered.
    // The initial selection each one sets from its parameter therefore finds its item and reaches
    // comboBoxChanged.
    onOffAttachment = std::make_unique<Attachments::ButtonAttachment> (parameters, TzParamTable::getId (TzParamTable::chainerOnOff), chainerToggle);
    sizeAttachment = std::make_unique<Attachments::ComboBoxAttachment> (parameters, TzParamTable::getId (TzParamTable::chainerSize), sizeMenu);
    speedAttachment = std::make_unique<Attachments::ComboBoxAttachment> (parameters, TzParamTable::getId (TzParamTable::chainerSpeed), speedMenu);

    setOpaque (true);
}

TzPatternChainnerPanel::~TzPatternChainnerPanel()
{
    // The attachments are released first, while the controls they refer to still exist, and the
    // listener is removed last.
    speedAttachment.reset();
    sizeAttachment.reset();
    onOffAttachment.reset();
    sizeMenu.removeListener (this);
}

void TzPatternChainnerPanel::comboBoxChanged (juce::ComboBox* box)
{
    // The items are Size 1 to Size numSlots, so index 0 shows one slot. With nothing selected the
    // index is -1, which gives a count of 0.
    if (box == &sizeMenu)
        chainUnit.setVisibleCount (sizeMenu.getSelectedItemIndex() + 1);
}

TzPatternChainnerPanel::Layout TzPatternChainnerPanel::layoutFor (int width, int height)
{
    using namespace tzlayout;
    Layout l;

    // Inset from every edge by 1.4% of the width, never less than 1 pixel.
    l.inner = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height)
                  .reduced ((float) atLeast1 (rnd (0.014f, width)));
    const auto innerInt = l.inner.toNearestInt();

    // b is the pattern column's width, a fifth of the inner width; f is the column's left edge, g
    // the top of the header row and d that row's height.
    const int b = trunc (0.2f, innerInt.getWidth());
    const int f = rnd (0.111f, width);
    const int g = rnd (0.178f, height);
    const int d = rnd (0.173f, height);

    // Pattern selector, centred under the "Pattern" column.
    const int selectorWidth = rnd (0.34f, width);
    const int selectorBottom = rnd (0.82f, height);
    // Starts below the header row plus a gap, but never below selectorBottom, so its height is
    // never negative.
    const int selectorY = juce::jmin (selectorBottom, g + d + atLeast1 (rnd (0.09f, height)));
    // Centred on f + b / 2, the middle of the pattern column.
    l.patternSelector = { f + b / 2 - selectorWidth / 2, selectorY, selectorWidth, selectorBottom - selectorY };

    // The label as wide as its word needs, which leaves Copy and Paste room for unsqueezed text.
    l.patternLabel = { f, g, trunc (0.7f, b), d };

    // Copy and Paste share the room between the label and the selector's right edge.
    auto copy = l.patternLabel.reduced (0, rnd (0.008f, height));
    // Clamped to the selector's right edge, so the room for the pair is never negative.
    const int copyLeft = juce::jmin (l.patternLabel.getRight() + atLeast1 (rnd (0.008f, width)),
                                     l.patternSelector.getRight());
    copy = copy.withLeft (copyLeft).withRight (l.patternSelector.getRight());
    // Copy keeps what is left after taking 52% of the room, and Paste sits 1 pixel to its right at
    // the same width.
    copy.setWidth (copy.getWidth() - trunc (0.52f, copy.getWidth()));
    l.copyButton = copy;
    l.pasteButton = copy.withX (copy.getRight() + 1);

    const int unitRight = rnd (0.975f, width);
    // Starts just right of the selector, clamped to unitRight, and shares the selector's top and
    // height.
    const int unitX = juce::jmin (unitRight, l.patternSelector.getRight() + atLeast1 (rnd (0.02f, width)));
    l.chainUnit = { unitX, l.patternSelector.getY(), unitRight - unitX, l.patternSelector.getHeight() };

    l.chainerLabel = { l.chainUnit.getX() + atLeast1 (rnd (0.008f, width)), g, rnd (0.14f, width), d };
    // The toggle is a d by d square on the header row, and the size menu begins one toggle width
    // plus a gap after it.
    l.chainerToggle = { l.chainerLabel.getRight() + atLeast1 (rnd (0.015f, width)), g, d, d };
    l.sizeMenu = { l.chainerToggle.getX() + d + atLeast1 (rnd (0.02f, width)), g, rnd (0.12f, width), d };

    const int speedX = l.sizeMenu.getRight() + atLeast1 (rnd (0.015f, width));
    l.speedMenu = { speedX, g, rnd (0.97f, width) - speedX, d };
    return l;
}

void TzPatternChainnerPanel::resized()
{
    const auto l = layoutFor (getWidth(), getHeight());
    innerArea = l.inner;

    patternSelector->setBounds (l.patternSelector);
    patternLabel.setBounds (l.patternLabel);
    copyButton.setBounds (l.copyButton);
    pasteButton.setBounds (l.pasteButton);
    chainUnit.setBounds (l.chainUnit);
    chainerLabel.setBounds (l.chainerLabel);
    chainerToggle.setBounds (l.chainerToggle);
    sizeMenu.setBounds (l.sizeMenu);
    speedMenu.setBounds (l.speedMenu);
}

void TzPatternChainnerPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
    g.setColour (palette.colourPattern.withAlpha (0.8f));
    g.drawRoundedRectangle (innerArea, 4.0f, 1.0f);
}
