/*
 * The plug-in editor. Its constructor installs the main look as the desktop default, builds the
 * content frame from the processor's parameter state and shared values, sends the frame's commands
 * to perform, links the clip grip to the menu handler, and adds the resize corner, tooltips and
 * value bubbles; it then sets the size limits and opens at the stored size. resized places the
 * frame and corner and restarts a timer, so storeSettledSize writes the size only once resizing
 * stops. perform maps each command to the model, a preset step or one of the two menus. The
 * destructor hands the default look to the newest editor still open.
 */
#include "Gui/Editor/TzorvaneAudioProcessorEditor.h"
#include "Gui/Editor/TzTooltips.h"
#include "Gui/Editor/TzValueBubbles.h"
#include "Gui/Common/TzLayoutMath.h"

#include "Gui/Editor/TzOrvane_GuiMain.h"
#include "Gui/Editor/TzPluginMenuPanel.h"


namespace
{
// The main looks of the open editors, oldest first. The desktop's default look must be one of
// them while any editor is open: JUCE resolves every font through the default look, so falling
// back to JUCE's own while another editor is still open would take the embedded fonts from it.
juce::Array<TzCLAF_Main*>& openEditorLooks()
{
    // A function-local static: all editors in the process share one list, created on first use.
    static juce::Array<TzCLAF_Main*> looks;
    return looks;
}

void giveColoursForAlertsAndPlainButtons (TzCLAF_Main& look)
{
    // Several button colours have alpha 00, so those fills are fully transparent.
    look.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0x90006a6c));
    look.setColour (juce::AlertWindow::textColourId, juce::Colour (0xbbffffff));
    look.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffffffff));
    look.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
    look.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
    look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
    look.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));
}
} // namespace

TzorvaneAudioProcessorEditor::TzorvaneAudioProcessorEditor (TzorvaneAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      audioProcessor (processorToUse),
      menus (TzMainMenuHandler::Target::of (processorToUse), { this,
                               [this] { setSize (PluginSettingState::defaultWindowWidth, PluginSettingState::defaultWindowHeight); },
                               [this] (float share)
                               {
                                   // guiMain is null before the constructor body builds it and
                                   // after the destructor resets it; the check keeps a progress
                                   // report in those moments from dereferencing it.
                                   if (guiMain != nullptr)
                                       guiMain->getPluginMenuPanel().getClipDragHandle().setProgress (share);
                               } })
{
    giveColoursForAlertsAndPlainButtons (mainLookAndFeel);
    // The look is added to the list before it is installed, so the list's last entry is the newest
    // open editor's look.
    openEditorLooks().add (&mainLookAndFeel);
    TzCLAF_Main::installAsDefault (&mainLookAndFeel);

    // The frame is built after the look is installed, so its components already find it as the
    // default.
    guiMain = std::make_unique<TzOrvane_GuiMain> (audioProcessor.getModel().getParameterState(),
                                                  [this] (TzEditorCommand command, juce::Button& button) { perform (command, button); },
                                                  audioProcessor.getStepPositionValue(),
                                                  audioProcessor.getChainerSlotValue(),
                                                  audioProcessor.getSettings().getScaleMapTextValue(),
                                                  audioProcessor.getSettings().getPresetNameValue());
    addAndMakeVisible (*guiMain);

    auto& clipHandle = guiMain->getPluginMenuPanel().getClipDragHandle();
    // The grip delegates writing its file to the menu handler and passes on that call's result.
    clipHandle.writeClip = [this] (juce::File& file) { return menus.writeDragClip (file); };
    clipHandle.onFailure = [this] (const juce::String& why) { menus.showFailure (why); };

    // The corner drags through the constrainer, whose limits are set below, before the first
    // setSize.
    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);

    // Inside the plug-in window, not as desktop windows of their own: hosts embed the editor.
    tztooltips::apply (*guiMain);
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this);
    tzvaluebubbles::enable (*guiMain, audioProcessor.getModel().getParameterState(), *this);

    // Each maximum is raised to at least its minimum, so the limits can never be inverted.
    constrainer.setSizeLimits (minimumWidth, minimumHeight,
                               juce::jmax (minimumWidth, maximumWidth), juce::jmax (minimumHeight, maximumHeight));
    // The fixed aspect ratio makes corner drags keep the window's proportions.
    constrainer.setFixedAspectRatio ((double) aspectRatio);

    // The stored size is what the corner last produced; a hand-edited file cannot open the
    // window beyond the limits.
    const auto [storedWidth, storedHeight] = audioProcessor.getSettings().getWindowSize();
    // Each axis is clamped on its own; a stored width above maximumWidth opens at maximumWidth.
    setSize (juce::jlimit (minimumWidth, maximumWidth, storedWidth), juce::jlimit (minimumHeight, maximumHeight, storedHeight));

    // Opening at the stored size is no resize by the user: nothing is written.
    sizeSettle.stopTimer();
}

TzorvaneAudioProcessorEditor::~TzorvaneAudioProcessorEditor()
{
    // Stopping the timer first means a size change still waiting when the editor closes is not
    // written.
    sizeSettle.stopTimer();

    auto& looks = openEditorLooks();
    // This editor's look leaves the list before a replacement is chosen, so it cannot be chosen
    // again.
    looks.removeFirstMatchingValue (&mainLookAndFeel);

    // The default changes only if it is this editor's look; it falls back to the newest look still
    // open, or to nullptr when none remain.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &mainLookAndFeel)
        TzCLAF_Main::installAsDefault (looks.isEmpty() ? nullptr : looks.getLast());

    // Teardown order: the tooltip window, then the corner, then the frame.
    tooltipWindow.reset();
    resizer.reset();
    guiMain.reset();
}

//==============================================================================================
TzorvaneAudioProcessorEditor::Layout TzorvaneAudioProcessorEditor::calculateLayout (int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;

    // The frame margins are at least 2 px on each axis; the corner square is d wide, about 22 px
    // at width 1000.
    const int dx = juce::jmax (2, tzlayout::rnd (w * 0.0022f));
    const int dy = juce::jmax (2, tzlayout::rnd (h * 0.0088f));
    const int d = tzlayout::rnd (w * 0.0223f);

    return { juce::Rectangle<int> (width, height).reduced (dx, dy), { width - d, height - d, d, d } };
}

void TzorvaneAudioProcessorEditor::resized()
{
    const auto layout = calculateLayout (getWidth(), getHeight());
    guiMain->setBounds (layout.frame);
    // The corner square lies over the frame's bottom-right area; it was added after the frame, so
    // it sits on top.
    resizer->setBounds (layout.corner);

    // Dragging the corner resizes many times a second; the settings file is written once the
    // size has settled.
    sizeSettle.startTimer (sizeSettleMs);
}

void TzorvaneAudioProcessorEditor::storeSettledSize()
{
    // Stopping the timer makes the callback write once per settle.
    sizeSettle.stopTimer();
    audioProcessor.getSettings().setWindowSize (getWidth(), getHeight());
}

void TzorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

//==============================================================================================
void TzorvaneAudioProcessorEditor::perform (TzEditorCommand command, juce::Button& button)
{
    switch (command)
    {
        // Undo and redo run only when the model reports that a step is available.
        case TzEditorCommand::undo:                if (audioProcessor.getModel().canUndo()) audioProcessor.getModel().undo(); break;
        case TzEditorCommand::redo:                if (audioProcessor.getModel().canRedo()) audioProcessor.getModel().redo(); break;
        case TzEditorCommand::showMainMenu:        showMenuFor (button); break;
        case TzEditorCommand::showPresetMenu:      showPresetMenuFor (button); break;
        case TzEditorCommand::previousPreset:      menus.stepPresetAndLoad (false); break;
        case TzEditorCommand::nextPreset:          menus.stepPresetAndLoad (true); break;
        // The same model call serves both commands: false randomizes the pitches, true resets
        // them.
        case TzEditorCommand::randomizeHexaPitch:  audioProcessor.getModel().randomizeHexaPitch (false); break;
        case TzEditorCommand::resetHexaPitch:      audioProcessor.getModel().randomizeHexaPitch (true); break;
        // Argument 0 copies the selected pattern and 1 pastes.
        case TzEditorCommand::copyPattern:         audioProcessor.getModel().copyOrPastePattern (0); break;
        case TzEditorCommand::pastePattern:        audioProcessor.getModel().copyOrPastePattern (1); break;
    }
}

void TzorvaneAudioProcessorEditor::showMenuFor (juce::Button& button)
{
    // The button is returned to its normal state before the menu opens, and again when the menu
    // closes.
    button.setState (juce::Button::buttonNormal);

    // The SafePointer lets the callback skip the button if the button is gone by the time the menu
    // closes.
    menus.showMainMenu (getWidth(), getHeight(), button,
                        [this, safeButton = juce::Component::SafePointer<juce::Button> (&button)] (int result)
                        {
                            // Runs only while the editor exists (the handler checks).
                            if (result > 0)
                                menus.handleMenuResult (result);

                            if (safeButton != nullptr)
                                safeButton->setState (juce::Button::buttonNormal);
                        });
}

void TzorvaneAudioProcessorEditor::showPresetMenuFor (juce::Button& button)
{
    // This works like the main menu, but it also passes the current preset folder for the menu to
    // list.
    menus.showPresetMenu (getWidth(), getHeight(), button, menus.getPresetFolder(),
                          [this, safeButton = juce::Component::SafePointer<juce::Button> (&button)] (int result)
                          {
                              if (result > 0)
                                  menus.handleMenuResult (result);

                              if (safeButton != nullptr)
                                  safeButton->setState (juce::Button::buttonNormal);
                          });
}
