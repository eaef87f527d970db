/*
 * Shows either the pattern chainer panel or the MIDI key control panel in one shared area, chosen
 * by a toggle button in an outlined left column. pageValue refers to the toggle's state Value, and
 * its listener calls showPage, so each click swaps the page: off shows the chainer, on shows the
 * MIDI keys. layoutFor derives the column, the toggle inside it and the page area from a size.
 * resized copies these into members, and paint draws the column outline from them.
 */
#include "Gui/Settings/TzOrvane_SettingPanel_PatternChainnerMidiKey.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"

TzOrvane_SettingPanel_PatternChainnerMidiKey::TzOrvane_SettingPanel_PatternChainnerMidiKey (
    juce::AudioProcessorValueTreeState& parameters, const TzCommandRunner& runCommand, juce::Value chainerSlot)
{
    chainerPanel = std::make_unique<TzPatternChainnerPanel> (parameters, runCommand, chainerSlot);
    // addChildComponent leaves both panels hidden; showPage at the end of the constructor makes
    // one visible.
    addChildComponent (*chainerPanel);

    midiKeyPanel = std::make_unique<TzMidiKeyCtrlPanel>();
    addChildComponent (*midiKeyPanel);
    // The MIDI key panel's own toggle follows the MIDI input on/off parameter.
    midiKeyPanel->bindToggle (parameters, TzParamTable::getId (TzParamTable::midiInputOnOff));

    addAndMakeVisible (pageToggle);
    pageToggle.setLookAndFeel (&patternMidiButtonLook);
    // Each click flips the toggle state, and that state is what selects the page.
    pageToggle.setClickingTogglesState (true);
    stylePageToggle (pageToggle, palette);

    // referTo shares the toggle's underlying value, so pageValue is notified when the toggle
    // flips; the listener is removed in the destructor.
    pageValue.referTo (pageToggle.getToggleStateValue());
    pageValue.addListener (this);

    // The listener fires only on later changes, so the initial page is set directly from the
    // current state.
    showPage (pageToggle.getToggleState() ? 1 : 0);
    setOpaque (true);
}

void TzOrvane_SettingPanel_PatternChainnerMidiKey::stylePageToggle (juce::Button& toggle, const TzGuiPalette& colours)
{
    // Dark captions on the lit half and the accent on the faint one; the accent at 0.9 keeps a
    // contrast of 4.5:1 even where small captions are only partly covered by their glyphs.
    toggle.setColour (juce::TextButton::buttonOnColourId, colours.colourPattern.brighter (0.15f));
    toggle.setColour (juce::TextButton::buttonColourId, colours.colourPattern.withAlpha (0.12f));
    toggle.setColour (juce::TextButton::textColourOnId, colours.colourBase);
    toggle.setColour (juce::TextButton::textColourOffId, colours.colourPattern.withAlpha (0.9f));
}

TzOrvane_SettingPanel_PatternChainnerMidiKey::~TzOrvane_SettingPanel_PatternChainnerMidiKey()
{
    // Detaches before the members go, so no notification reaches a half-destroyed panel.
    pageValue.removeListener (this);
}

void TzOrvane_SettingPanel_PatternChainnerMidiKey::valueChanged (juce::Value&)
{
    // The toggle's bool state converts to 0 or 1, the two pages showPage knows.
    showPage ((int) pageValue.getValue());
}

void TzOrvane_SettingPanel_PatternChainnerMidiKey::showPage (int page)
{
    // Page 0 shows the chainer and page 1 the MIDI keys; any other value hides both.
    chainerPanel->setVisible (page == 0);
    midiKeyPanel->setVisible (page == 1);
}

TzOrvane_SettingPanel_PatternChainnerMidiKey::Layout TzOrvane_SettingPanel_PatternChainnerMidiKey::layoutFor (int width,
                                                                                                              int height)
{
    using namespace tzlayout;
    Layout l;

    // The column is 15% of the width at full height, inset on every side by 1.3% of the width and
    // never by less than 1 px; width 400 starts it 60 px wide.
    l.toggleColumn = juce::Rectangle<float> (0.0f, 0.0f, 0.15f * (float) width, (float) height)
                         .reduced ((float) atLeast1 (rnd (0.013f, width)));

    // The toggle is inset from the column by 0.8% of the width sideways and a quarter of the
    // height vertically, each at least 1 px, leaving it about the middle half of the column's
    // height.
    l.toggleArea = l.toggleColumn.toNearestInt().reduced (atLeast1 (rnd (0.008f, width)), atLeast1 (rnd (0.25f, height)));

    // The page starts 1 px right of the column; jmin keeps pageX within the width, so the page
    // width never goes negative.
    const float pageX = juce::jmin ((float) width, l.toggleColumn.getRight() + 1.0f);
    l.pageArea = { pageX, 0.0f, (float) width - pageX, (float) height };
    return l;
}

void TzOrvane_SettingPanel_PatternChainnerMidiKey::resized()
{
    const auto l = layoutFor (getWidth(), getHeight());
    toggleColumn = l.toggleColumn;
    toggleArea = l.toggleArea;
    pageArea = l.pageArea;

    pageToggle.setBounds (toggleArea);
    chainerPanel->setBounds (pageArea.toNearestInt());
    midiKeyPanel->setBounds (pageArea.toNearestInt());
}

void TzOrvane_SettingPanel_PatternChainnerMidiKey::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
    g.setColour (palette.colourPattern.withAlpha (0.8f));
    g.drawRoundedRectangle (toggleColumn, 4.0f, 1.0f);
}
