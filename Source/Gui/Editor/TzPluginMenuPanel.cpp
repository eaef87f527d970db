/*
 * Builds the editor's top bar. setUpButton gives each button its look, colours, text and component
 * id, and adds it. The six command buttons are wired to editor commands through the runner. The
 * mute switch is bound to the midiMute parameter by a ButtonAttachment. The preset button's text
 * follows the shared presetName value: it is read once in the constructor, then again in
 * valueChanged, since the panel listens to that value. calculateLayout places the controls from
 * left to right at fixed fractions of the width, pins the mute switch to the right edge, and gives
 * the clip grip what is left.
 */
#include "Gui/Editor/TzPluginMenuPanel.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"

TzPluginMenuPanel::TzPluginMenuPanel (juce::AudioProcessorValueTreeState& parameters,
                                      const TzCommandRunner& runCommand, juce::Value presetNameToShow)
    : presetName (presetNameToShow)
{
    // The version label is a button so that it shares the look. It has no component id and takes
    // no clicks, so it never responds.
    setUpButton (versionLabel, juce::String ("ver ") + JucePlugin_VersionString, {}, menuButton2Look);
    versionLabel.setInterceptsMouseClicks (false, false);

    setUpButton (menuButton, "Menu", "menu", menuButton2Look);
    setUpButton (presetButton, defaultPresetText, "preset", menuButton2Look);
    setUpButton (previousButton, "<", "preset_left", menuButton2Look);
    setUpButton (nextButton, ">", "preset_right", menuButton2Look);
    setUpButton (undoButton, "Undo", "undo", undoRedoButtonLook);
    setUpButton (redoButton, "Redo", "redo", undoRedoButtonLook);
    addAndMakeVisible (clipDragHandle);
    setUpButton (midiMuteButton, "Midi Mute", {}, midiMuteLearnButtonLook);
    // Toggling lets the attachment pass the button's on/off state to the parameter.
    midiMuteButton.setClickingTogglesState (true);

    tzcommands::wire (menuButton, TzEditorCommand::showMainMenu, runCommand);
    tzcommands::wire (presetButton, TzEditorCommand::showPresetMenu, runCommand);
    tzcommands::wire (previousButton, TzEditorCommand::previousPreset, runCommand);
    tzcommands::wire (nextButton, TzEditorCommand::nextPreset, runCommand);
    tzcommands::wire (undoButton, TzEditorCommand::undo, runCommand);
    tzcommands::wire (redoButton, TzEditorCommand::redo, runCommand);

    // An empty stored name leaves the "Preset" default on the button.
    if (const auto name = presetName.getValue().toString(); name.isNotEmpty())
        presetButton.setButtonText (name);

    // The attachment is reset explicitly in the destructor, before the buttons it drives are
    // destroyed.
    midiMuteAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, TzParamTable::getId (TzParamTable::midiMute), midiMuteButton);

    // The listener is added only after the initial text has been set.
    presetName.addListener (this);
    setOpaque (true);
}

TzPluginMenuPanel::~TzPluginMenuPanel()
{
    // Removing the listener first stops later changes of the shared value from calling into this
    // panel while it is destroyed.
    presetName.removeListener (this);
    midiMuteAttachment.reset();
}

void TzPluginMenuPanel::setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& componentId,
                                     juce::LookAndFeel& look)
{
    // The button keeps only a pointer to the look, so the look must outlive the button.
    button.setLookAndFeel (&look);
    // Lit buttons are near-white with dark text; unlit ones take the panel's base colour with
    // light text.
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xddffffff));
    button.setColour (juce::TextButton::buttonColourId, palette.colourBase);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
    button.setButtonText (text);
    button.setComponentID (componentId);
    addAndMakeVisible (button);
}

void TzPluginMenuPanel::valueChanged (juce::Value& value)
{
    // A preset always has a name; an empty one (a document without it) keeps the last name shown.
    if (const auto name = value.getValue().toString(); name.isNotEmpty())
        presetButton.setButtonText (name);
}

void TzPluginMenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourPanel);
}

TzPluginMenuPanel::Layout TzPluginMenuPanel::calculateLayout (int width, int height)
{
    const auto w = (float) width;
    // y = 1 and h = height − 2 leave a one-pixel strip above and below; rightEdge is width − 1.
    const int y = 1;
    const int h = height - 2;
    const int rightEdge = juce::Rectangle<int> (width, height).reduced (1).getRight();

    // d is the gap between groups and v is the smaller gap around the arrows; both are at least 1.
    const int d = juce::jmax (1, tzlayout::rnd (0.008f * w));
    const int v = juce::jmax (1, tzlayout::rnd (0.005f * w));

    Layout l;
    l.version = { 0, y, tzlayout::rnd (0.11f * w), h };
    // The menu starts after the version label, a gap, an empty stretch of 11 % of the width, and
    // another gap; for a width of 1000 that is near x 236.
    l.menu = { l.version.getRight() + d + tzlayout::rnd (0.11f * w) + d, y, tzlayout::rnd (0.085f * w), h };
    l.preset = { l.menu.getRight() + d, y, tzlayout::rnd (0.28f * w), h };
    l.previous = { l.preset.getRight() + v, y, tzlayout::rnd (0.023f * w), h };
    // Both arrows share one width.
    l.next = { l.previous.getRight() + v, y, l.previous.getWidth(), h };

    const int u = tzlayout::rnd (0.053f * w);
    // The gap before undo equals the undo width u, but is at least one pixel.
    l.undo = { l.next.getRight() + juce::jmax (1, u), y, u, h };
    l.redo = { l.undo.getRight() + d, y, u, h };

    const int m = tzlayout::rnd (0.1f * w);
    // The mute switch is m wide and ends one pixel before rightEdge.
    l.midiMute = { rightEdge - m - 1, y, m, h };

    // The clip grip takes the free stretch between redo and the mute switch, a gap's width from each.
    l.clipHandle = { l.redo.getRight() + d, y, juce::jmax (0, l.midiMute.getX() - d - (l.redo.getRight() + d)), h };
    return l;
}

void TzPluginMenuPanel::resized()
{
    const auto l = calculateLayout (getWidth(), getHeight());
    versionLabel.setBounds (l.version);
    menuButton.setBounds (l.menu);
    presetButton.setBounds (l.preset);
    previousButton.setBounds (l.previous);
    nextButton.setBounds (l.next);
    undoButton.setBounds (l.undo);
    redoButton.setBounds (l.redo);
    clipDragHandle.setBounds (l.clipHandle);
    midiMuteButton.setBounds (l.midiMute);
}
