/*
 * Sets short help texts on the controls of the menu bar, the hexa sequencer and the settings
 * pages, reaching each control through the getters of the frame and its panels. It must run after
 * the frame has built its children; it sets only text, and the editor's tooltip window decides
 * when the texts appear. The loop counts (7 pitch knobs, 5 octave buttons, 12 pattern buttons, 16
 * chain slots) are the same counts the texts name, so a change to either must be matched in the
 * other.
 */
#include "Gui/Editor/TzTooltips.h"

#include "Gui/Hexa/TzHexaSeq_KnobPanel.h"
#include "Gui/Settings/TzMidiKeyCtrlPanel.h"
#include "Gui/Editor/TzOrvane_GuiMain.h"
#include "Gui/Hexa/TzOrvane_SeqPanel_HexaSeq.h"
#include "Gui/Sequencer/TzOrvane_SeqPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"
#include "Gui/Settings/TzOrvane_SettingPanel_PatternChainnerMidiKey.h"
#include "Gui/Settings/TzOrvane_SettingPanel_VariousSetting.h"
#include "Gui/Chainer/TzPatternChainnerPanel.h"
#include "Gui/Chainer/TzPatternChainnerUnit.h"
#include "Gui/Editor/TzPluginMenuPanel.h"
#include "Gui/Settings/TzRootScalePanel.h"

void tztooltips::apply (TzOrvane_GuiMain& frame)
{
    auto& menu = frame.getPluginMenuPanel();
    menu.getMenuButton().setTooltip ("Menu: save, load and initialise presets, preset folder, window size, help");
    menu.getPresetButton().setTooltip ("Current preset: click for the factory presets and those in the preset folder");
    menu.getPreviousButton().setTooltip ("Previous preset of the factory bank or the preset folder (wraps around)");
    menu.getNextButton().setTooltip ("Next preset of the factory bank or the preset folder (wraps around)");
    menu.getUndoButton().setTooltip ("Undo the last edit");
    menu.getRedoButton().setTooltip ("Redo the last undone edit");
    menu.getMidiMuteButton().setTooltip ("Midi Mute: silences the MIDI output (on/off)");
    menu.getClipDragHandle().setTooltip ("Drag the last bars that played onto a track of your host as a MIDI clip (how many: Menu > Capture MIDI)");

    auto& hexa = frame.getSeqPanelMain().getHexaPanel();
    // Only position 0 gets the "(centre)" suffix: position 0 reads "Pitch of position 0 (centre):
    // …", position 3 reads "Pitch of position 3: …".
    for (int position = 0; position < 7; ++position)
        hexa.getKnobPanel().getUnit (position).getKnob().setTooltip (
            "Pitch of position " + juce::String (position) + (position == 0 ? " (centre)" : "")
            + ": C to C one octave up, before the scale; double-click for C");

    // The symbols in this text name the move columns of the outer-position step bars; any change
    // to those columns must be matched here.
    hexa.getStepPanel().getMultiSlider().setTooltip (
        "Moves from an outer position: > next, < previous, = stay, ? any outer, 0 to the centre; weight 0-100 % each");
    hexa.getStep0Panel().getMultiSlider().setTooltip ("Jumps from the centre to position 0-6; weight 0-100 % each");
    hexa.getKnobRangePanel().getMultiSlider().setTooltip ("Octave of each note: -2 to +2 octaves; weight 0-100 % each");
    hexa.getVeloPanel().getMultiSlider().setTooltip ("Velocity range: notes draw a velocity between the two bars, 0-127");
    hexa.getGatePanel().getMultiSlider().setTooltip ("Gate range: notes last between the two bars, 0-100 % of a step");
    hexa.getProbPanel().getMultiSlider().setTooltip ("Probability that a step plays a note, 0-100 %");
    // Button 0 of the pair is R (random pitches) and button 1 is C (reset to C).
    hexa.getRndRstPair().getButton (0).setTooltip ("R: random pitches for all seven positions");
    hexa.getRndRstPair().getButton (1).setTooltip ("C: all seven pitches back to C");

    auto& settings = frame.getSettingPanelMain();
    auto& various = settings.getVariousSetting();
    // All five global-octave buttons share one text.
    for (int i = 0; i < 5; ++i)
        various.getGoctButton().getButton (i).setTooltip ("Global octave: shifts every note by -2 to +2 octaves");
    various.getTranspKnob().setTooltip ("Transpose: -12 to +12 semitones; drag up or down");
    various.getSwingKnob().setTooltip ("Swing: delays every second step, 0-100 %; drag up or down");
    various.getClockMenu().setTooltip ("Clock: length of a step, 1/32T to 1/1 (T triplet, D dotted)");
    various.getRootScalePanel().getRootMenu().setTooltip ("Root note of the scale, C to B");
    various.getRootScalePanel().getScaleMenu().setTooltip ("Scale the pitches are bent onto: 24 scales, Chromatic leaves them");

    auto& chainerMidiKey = settings.getChainerMidiKey();
    // The page toggle switches between the two pages fetched below; each page's tooltips are set
    // whether it is shown or not.
    chainerMidiKey.getPageToggle().setTooltip ("Shows the pattern chainer (PTTRN) or the MIDI key control page (MIDI)");

    auto& chainer = chainerMidiKey.getChainerPanel();
    // Labels count from 1: i = 0 gives "Pattern 1 of 12".
    for (int i = 0; i < 12; ++i)
        chainer.getPatternSelector().getButton (i).setTooltip ("Pattern " + juce::String (i + 1) + " of 12: select it to play and edit");
    chainer.getCopyButton().setTooltip ("Copy the selected pattern");
    chainer.getPasteButton().setTooltip ("Paste the copied pattern over the selected one");
    chainer.getChainerToggle().setTooltip ("Pattern chainer on/off: plays the chain of patterns below");
    chainer.getSizeMenu().setTooltip ("Chain length: 1 to 16 slots");
    chainer.getSpeedMenu().setTooltip ("Steps each chain slot plays: 4, 8 or 16");
    // Chain slot labels also count from 1, so slots 0–15 read 1–16.
    for (int i = 0; i < 16; ++i)
        chainer.getChainUnit().getSlotMenu (i).setTooltip ("Chain slot " + juce::String (i + 1) + ": pattern 1-12 it plays");

    auto& midiKey = chainerMidiKey.getMidiKeyPanel();
    midiKey.getToggle().setTooltip ("Midi Note Input on/off: incoming notes select patterns or transpose");
    // The note ranges in this text must match how incoming notes are mapped.
    midiKey.getKeyboard().setTooltip ("Notes C1-B1 select patterns 1-12; notes C3-C5 transpose -12 to +12");
}
