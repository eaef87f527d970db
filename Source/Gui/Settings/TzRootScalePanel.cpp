/*
 * Root-note and scale menus for the quantizer, with a one-octave keyboard whose pressed keys show
 * the current scale. The path runs: the scale map text Value changes, valueChanged parses it into
 * noteMap and triggers an async update, then handleAsyncUpdate clears the keyboard state and
 * switches on one key per map entry. The menus are tied to parameters only once attachParameters
 * is called. layoutFor stacks the keyboard above the two menus, which share its width.
 */
#include "Gui/Settings/TzRootScalePanel.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"
#include "Model/TzScaleQuantizer.h"

namespace
{
    // Zero alpha, so every keyboard part given this colour draws nothing.
    const juce::Colour transparentGrey { 0x00dddddd };
}

TzRootScalePanel::TzRootScalePanel (juce::Value scaleMapText)
{
    mapText.referTo (scaleMapText);
    mapText.addListener (this);

    // A display only: one octave from C, ignoring the mouse.
    scaleKeyboard.setAvailableRange (0, 11);
    scaleKeyboard.setLowestVisibleKey (0);
    scaleKeyboard.setBlackNoteLengthProportion (0.65f);
    scaleKeyboard.setScrollButtonsVisible (false);
    scaleKeyboard.setInterceptsMouseClicks (false, false);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xff404040));
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, palette.colourBase);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, palette.colourBase);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, palette.colourSetting);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, transparentGrey);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, transparentGrey);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, transparentGrey);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, transparentGrey);
    scaleKeyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, transparentGrey);
    addAndMakeVisible (scaleKeyboard);

    for (auto* menu : { &rootMenu, &scaleMenu })
    {
        menu->setLookAndFeel (&flatMenuLook);
        menu->setEditableText (false);
        menu->setJustificationType (juce::Justification::centredLeft);
        menu->setScrollWheelEnabled (true);
        menu->setColour (juce::ComboBox::backgroundColourId, palette.colourBase);
        menu->setColour (juce::ComboBox::textColourId, palette.colourSetting);
        menu->setColour (juce::ComboBox::outlineColourId, palette.colourSetting.withAlpha (0.5f));
        addAndMakeVisible (menu);
    }

    // Item IDs 1 to 12 follow C to B in order.
    rootMenu.setName ("trilane_row1_root");
    rootMenu.setComponentID ("trilane_row1_root");
    const char* const noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
        rootMenu.addItem (noteNames[i], i + 1);

    scaleMenu.setName ("trilane_row1_scale");
    scaleMenu.setComponentID ("trilane_row1_scale");
    for (int i = 0; i < TzScaleQuantizer::numScales; ++i)
        scaleMenu.addItem (TzScaleQuantizer::getScaleName (i), i + 1);

    flatMenuLook.setColour (juce::PopupMenu::backgroundColourId, palette.colourSetting.darker (0.5f));
    flatMenuLook.setColour (juce::PopupMenu::textColourId, palette.colourBase);
    flatMenuLook.setColour (juce::PopupMenu::highlightedTextColourId, palette.colourSetting.brighter (0.15f));
    flatMenuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette.colourBase);

    // Runs once by hand so the keyboard shows the current map before any change arrives.
    valueChanged (mapText);
    setOpaque (true);
}

TzRootScalePanel::~TzRootScalePanel()
{
    mapText.removeListener (this);
    rootAttachment.reset();
    scaleAttachment.reset();
}

void TzRootScalePanel::attachParameters (juce::AudioProcessorValueTreeState& parameters)
{
    rootAttachment = std::make_unique<TzComboIndexAttachment> (parameters, TzParamTable::getId (TzParamTable::globalRoot), rootMenu);
    scaleAttachment = std::make_unique<TzComboIndexAttachment> (parameters, TzParamTable::getId (TzParamTable::globalScale), scaleMenu);
}

void TzRootScalePanel::valueChanged (juce::Value&)
{
    // The async update collapses several quick map changes into one redraw, delivered on the
    // message thread.
    tzscalemap::apply (mapText.toString(), noteMap);
    triggerAsyncUpdate();
}

void TzRootScalePanel::handleAsyncUpdate()
{
    // Clears first so keys from the previous scale don't stay lit.
    scaleKeyboardState.allNotesOff (1);

    // Every one of the 12 entries switches on a key; entries that land on the same pitch class
    // light a single key.
    for (int i = 0; i < 12; ++i)
        scaleKeyboardState.noteOn (1, tzscalemap::wrap (noteMap[(size_t) i]), 1.0f);

    scaleKeyboard.repaint();
}

bool TzRootScalePanel::isPitchClassShown (int pitchClass) const
{
    // Channel 1 is the one handleAsyncUpdate writes, and the result reflects a change only after
    // that update has run.
    return scaleKeyboardState.isNoteOn (1, pitchClass);
}

TzRootScalePanel::Layout TzRootScalePanel::layoutFor (int width, int height)
{
    using namespace tzlayout;
    Layout layout;

    // Key width is 13.3% of the width, at least 1; seven white keys plus 1 px make the keyboard,
    // so a key width of 40 gives 281.
    layout.keyWidth = atLeast1 (rnd (0.133f, width));
    const int keyboardWidth = 7 * layout.keyWidth + 1;

    const int x0 = rnd (0.02f, width);
    const int y0 = rnd (0.03f, height);
    const int keyHeight = rnd (0.58f, height);
    layout.keyboard = { x0, y0, keyboardWidth, keyHeight };

    const int bottom = rnd (0.98f, height);
    const int gap = juce::jmax (2, rnd (0.1f, height));
    // The menu row starts a gap of at least 2 px below the keys, but never lower than bottom, so
    // the menu height is never negative.
    const int y = juce::jmin (bottom, y0 + keyHeight + gap);

    // The root menu takes 30% of the keyboard width.
    layout.rootMenu = { x0, y, trunc ((float) keyboardWidth * 0.3f), bottom - y };

    // The two menus together span exactly the keyboard's width.
    const int scaleX = juce::jmin (x0 + keyboardWidth, x0 + layout.rootMenu.getWidth() + atLeast1 (rnd (0.02f, width)));
    layout.scaleMenu = { scaleX, y, x0 + keyboardWidth - scaleX, bottom - y };

    return layout;
}

void TzRootScalePanel::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight());

    // setKeyWidth is called only when the rounded width really changed.
    if ((float) layout.keyWidth != keyWidth)
    {
        keyWidth = (float) layout.keyWidth;
        scaleKeyboard.setKeyWidth (keyWidth);
    }

    scaleKeyboard.setBounds (layout.keyboard);
    rootMenu.setBounds (layout.rootMenu);
    scaleMenu.setBounds (layout.scaleMenu);
}

void TzRootScalePanel::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
}
