/*
 * Creates the hexa panel in slot 0, keeps a raw pointer to it, and forwards the scale map text to
 * it, both at start and whenever the shared Value changes. The constructor and setSeqType schedule
 * an async update that enables, shows and sizes slot 0. The destructor stops listening before
 * releasing the panels.
 */
#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"

TzOrvane_SeqPanel_Main::TzOrvane_SeqPanel_Main (juce::AudioProcessorValueTreeState& parameters,
                                                const TzCommandRunner& runCommand, juce::Value stepPosition,
                                                juce::Value scaleMapText)
{
    auto hexa = std::make_unique<TzOrvane_SeqPanel_HexaSeq> (parameters, runCommand, stepPosition);
    // The raw pointer is taken before the move, while hexa still holds the panel; seqPanels[0]
    // owns it from then on.
    hexaPanel = hexa.get();
    seqPanels[0] = std::move (hexa);
    addAndMakeVisible (*hexaPanel);

    // referTo shares the caller's underlying value, so changes made elsewhere reach valueChanged;
    // the current text is pushed once by hand because registering a listener does not call it.
    mapText.referTo (scaleMapText);
    mapText.addListener (this);
    hexaPanel->setMapText (mapText.toString());

    triggerAsyncUpdate();
    setOpaque (true);
}

TzOrvane_SeqPanel_Main::~TzOrvane_SeqPanel_Main()
{
    // Listening stops first, so no change can call into hexaPanel after the panels are released.
    mapText.removeListener (this);
    hexaPanel = nullptr;

    for (auto& panel : seqPanels)
        panel.reset();
}

void TzOrvane_SeqPanel_Main::setSeqType (int newSeqType)
{
    // Setting the same type again schedules nothing.
    if (newSeqType == seqType)
        return;

    seqType = newSeqType;
    triggerAsyncUpdate();
}

void TzOrvane_SeqPanel_Main::valueChanged (juce::Value& value)
{
    hexaPanel->setMapText (value.toString());
}

void TzOrvane_SeqPanel_Main::calculateLayout()
{
    localArea = getLocalBounds();
    // The panel sits one pixel inside this component on every side.
    panelArea = localArea.reduced (1);
}

void TzOrvane_SeqPanel_Main::handleAsyncUpdate()
{
    // Slot 0 is always the one shown, whatever seqType holds.
    auto& panel = *seqPanels[0];
    panel.setEnabled (true);
    panel.setVisible (true);

    calculateLayout();

    if (panel.isEnabled())
        panel.setBounds (panelArea);
}

void TzOrvane_SeqPanel_Main::resized()
{
    calculateLayout();

    // Slot 0 is only sized while enabled, the same rule handleAsyncUpdate uses.
    if (seqPanels[0] != nullptr && seqPanels[0]->isEnabled())
        seqPanels[0]->setBounds (panelArea);
}

void TzOrvane_SeqPanel_Main::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
}
