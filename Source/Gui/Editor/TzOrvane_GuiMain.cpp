/*
 * Builds the editor's content from the parameter state, the command runner and four shared values:
 * the sequence-type strip is held by value, and the menu bar, sequencer panel and settings panel
 * are created on the heap. resized computes a Layout for the current size, rebuilds the frame path
 * from its five corners and places the four children. paint draws from that same stored layout, so
 * it shows the last size resized saw. The strip reports each change of sequence type to the
 * sequencer panel through its callback.
 */
#include "Gui/Editor/TzOrvane_GuiMain.h"
#include "Gui/Common/TzLayoutMath.h"

#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"
#include "Gui/Editor/TzPluginMenuPanel.h"
#include "LookAndFeel/TzTypefaces.h"


namespace
{
// A rectangle from its edges; a top that would pass the bottom is lowered to it.
juce::Rectangle<int> fromEdges (int x, int width, int top, int bottom)
{
    // With top 50 and bottom 40 the rectangle starts at y 40 with height 0, so small windows never
    // produce a negative height.
    return { x, juce::jmin (top, bottom), width, bottom - juce::jmin (top, bottom) };
}
} // namespace

TzOrvane_GuiMain::TzOrvane_GuiMain (juce::AudioProcessorValueTreeState& parameters,
                                    const TzCommandRunner& runCommand, juce::Value stepPosition,
                                    juce::Value chainerSlot, juce::Value scaleMapText, juce::Value presetName)
{
    addAndMakeVisible (seqModeSelector);

    pluginMenuPanel = std::make_unique<TzPluginMenuPanel> (parameters, runCommand, presetName);
    addAndMakeVisible (*pluginMenuPanel);

    seqPanelMain = std::make_unique<TzOrvane_SeqPanel_Main> (parameters, runCommand, stepPosition, scaleMapText);
    addAndMakeVisible (*seqPanelMain);

    settingPanelMain = std::make_unique<TzOrvane_SettingPanel_Main> (parameters, runCommand, chainerSlot, scaleMapText);
    addAndMakeVisible (*settingPanelMain);

    // Setting the type before installing the callback makes the panel start in step with the
    // strip's initial type.
    seqPanelMain->setSeqType (seqModeSelector.getSeqType());
    seqModeSelector.onSeqTypeChange = [this] (int seqType) { seqPanelMain->setSeqType (seqType); };
    setOpaque (true);
}

TzOrvane_GuiMain::~TzOrvane_GuiMain()
{
    // The callback is cleared before the panels go, so a type change during teardown cannot reach
    // a reset seqPanelMain; the panels are then destroyed in the reverse order of their creation.
    seqModeSelector.onSeqTypeChange = nullptr;
    settingPanelMain.reset();
    seqPanelMain.reset();
    pluginMenuPanel.reset();
}

TzOrvane_GuiMain::Layout TzOrvane_GuiMain::calculateLayout (int width, int height)
{
    const auto W = (float) width;
    const auto H = (float) height;

    const int o = tzlayout::rnd (0.008f * W);
    const int t = tzlayout::rnd (0.015f * H);
    const int u = tzlayout::rnd (0.011f * H);
    // c is half of a value kept at 2 or more, then truncated, so it is at least 1; a value of 5
    // gives 2.
    const int c = (int) ((float) juce::jmax (2, tzlayout::rnd (0.0051f * W)) * 0.5f);

    Layout l;
    // The frame runs clockwise from the top left, inset by c on the left, right and bottom but not
    // the top; it runs down the right side to 95 % of the height, then cuts diagonally to 97.7 %
    // of the width at the bottom, which cuts off the bottom-right corner.
    l.outlineCorners = { { { c, 0 }, { width - c, 0 }, { width - c, tzlayout::rnd (0.95f * H) },
                         { tzlayout::rnd (0.977f * W), height - c }, { c, height - c } } };

    const int m = tzlayout::rnd (0.05f * H);
    const int yb = tzlayout::rnd (0.675f * H);
    const int hb = tzlayout::rnd (0.039f * H);

    // The sequencer sits between the top band of height m and the band at yb, with a gap of t on
    // each side.
    l.seqArea = fromEdges (o, width - 2 * o, m + t, yb - t);

    const int e = juce::jmax (1, tzlayout::rnd (0.01f * W));
    // The mode strip hangs just below the sequencer, at least one pixel lower and inset by e more
    // on each side.
    l.modeArea = { o + e, l.seqArea.getBottom() + juce::jmax (1, tzlayout::rnd (0.013f * H)), width - 2 * o - 2 * e, tzlayout::rnd (0.04f * H) };

    // The settings panel starts below the band at yb (height hb) plus a gap t, and ends u above
    // the frame's inner bottom edge.
    l.settingArea = fromEdges (o, width - 2 * o, yb + hb + t, height - c - u);

    const int z = juce::jmax (1, tzlayout::rnd (0.001f * H));
    // The title box is 2·z shorter than the top band m, so it fits inside that band.
    l.titleArea = { tzlayout::rnd (0.014f * W), tzlayout::rnd (0.009f * H), (int) (0.11f * W), m - 2 * z };
    // The maker box starts one title width in from the right edge, but it is only 85 % of that
    // width, so it ends short of the edge.
    l.makerArea = { width - l.titleArea.getWidth(), l.titleArea.getY(), (int) (0.85f * (float) l.titleArea.getWidth()),
                    l.titleArea.getHeight() };

    const int menuX = tzlayout::rnd (0.2f * W);
    l.menuArea = { menuX, juce::jmax (1, tzlayout::rnd (0.008f * H)), tzlayout::rnd (0.84f * W) - menuX, m };

    // The font is taller than the title box; paint's drawFittedText, with a minimum horizontal
    // scale of 0.3, fits the text into the box.
    l.titleFontHeight = (int) (1.48f * (float) l.titleArea.getHeight());
    return l;
}

void TzOrvane_GuiMain::resized()
{
    layout = calculateLayout (getWidth(), getHeight());

    // resized runs on every size change, so the old path must be cleared or the sub-paths would
    // pile up.
    frameOutline.clear();
    frameOutline.startNewSubPath (layout.outlineCorners.front().toFloat());
    for (size_t i = 1; i < layout.outlineCorners.size(); ++i)
        frameOutline.lineTo (layout.outlineCorners[i].toFloat());
    frameOutline.closeSubPath();

    seqPanelMain->setBounds (layout.seqArea);
    seqModeSelector.setBounds (layout.modeArea);
    settingPanelMain->setBounds (layout.settingArea);
    pluginMenuPanel->setBounds (layout.menuArea);
}

void TzOrvane_GuiMain::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);

    g.setColour (palette.colourPanel);
    g.fillPath (frameOutline);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (TzFontNames::gloria, (float) layout.titleFontHeight, juce::Font::plain));
    g.drawFittedText (titleText, layout.titleArea, juce::Justification::centredLeft, 1, 0.3f);
    g.drawFittedText (makerText, layout.makerArea, juce::Justification::centredRight, 1, 0.3f);
}
