/*
 * Splits the settings band between the chainer/MIDI key pages and the global settings panel, and
 * draws the frame around them. resized stores the layout, rebuilds an outline with a cut
 * bottom-right corner and a small corner triangle, then places both children. paint fills the
 * panel colour and lays both paths over it in the base colour. The destructor releases the two
 * children explicitly, chainer first.
 */
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"

TzOrvane_SettingPanel_Main::TzOrvane_SettingPanel_Main (juce::AudioProcessorValueTreeState& parameters,
                                                        const TzCommandRunner& runCommand,
                                                        juce::Value chainerSlot, juce::Value scaleMapText)
{
    variousSetting = std::make_unique<TzOrvane_SettingPanel_VariousSetting> (parameters, scaleMapText);
    addAndMakeVisible (*variousSetting);

    chainerMidiKey = std::make_unique<TzOrvane_SettingPanel_PatternChainnerMidiKey> (parameters, runCommand, chainerSlot);
    addAndMakeVisible (*chainerMidiKey);

    setOpaque (true);
}

TzOrvane_SettingPanel_Main::~TzOrvane_SettingPanel_Main()
{
    chainerMidiKey.reset();
    variousSetting.reset();
}

TzOrvane_SettingPanel_Main::Layout TzOrvane_SettingPanel_Main::layoutFor (int width, int height)
{
    const float w = (float) width, h = (float) height;
    // The chainer side takes 51% of the width; e.g. width 1000 gives the chainer x 0 to 510 and
    // the settings x 510 to 1000, both at full height.
    const float split = 0.51f * w;
    return { { 0.0f, 0.0f, split, h }, { split, 0.0f, w - split, h } };
}

void TzOrvane_SettingPanel_Main::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight());
    chainerArea = layout.chainerArea;
    variousArea = layout.variousArea;

    const float w = (float) getWidth(), h = (float) getHeight();

    outlinePath.clear();
    // Pentagon: the bottom edge stops at 95.5% of the width and a diagonal rises to 90.5% of the
    // height on the right edge, so the corner beyond it keeps the panel colour.
    outlinePath.startNewSubPath (0.0f, 0.0f);
    outlinePath.lineTo (0.0f, h);
    outlinePath.lineTo (0.955f * w, h);
    outlinePath.lineTo (w, 0.905f * h);
    outlinePath.lineTo (w, 0.0f);
    outlinePath.lineTo (0.0f, 0.0f);
    outlinePath.closeSubPath();

    cornerPath.clear();
    // The triangle lies below and right of the outline's diagonal, so only the strip between the
    // two stays in the panel colour.
    cornerPath.addTriangle (0.978f * w, h, w, h, w, 0.951f * h);

    // Children are positioned only here, so they take the float areas rounded to whole pixels.
    variousSetting->setBounds (variousArea.toNearestInt());
    chainerMidiKey->setBounds (chainerArea.toNearestInt());
}

void TzOrvane_SettingPanel_Main::paint (juce::Graphics& g)
{
    // Only a thin diagonal band of the panel colour stays visible at the bottom-right corner.
    g.fillAll (palette.colourPanel);
    g.setColour (palette.colourBase);
    g.fillPath (outlinePath);
    g.fillPath (cornerPath);
}
