#include "EditorSnapshot.h"

#include "Gui/Editor/TzOrvane_GuiMain.h"
#include "Gui/Settings/TzOrvane_SettingPanel_Main.h"
#include "Gui/Editor/TzorvaneAudioProcessorEditor.h"
#include "Processor/TzorvaneAudioProcessor.h"
#include "Processor/TzHostSimulator.h"

namespace juce
{
// JUCE's Linux message loop step: the editor's values and timers need a few turns of the loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }
}

void setParameter (TzorvaneAudioProcessor& processor, const juce::String& id, float value)
{
    const int index = processor.getModel().getParamTable().indexOf (id);
    processor.getModel().setParameterNormalised (index, value / processor.getModel().getParamTable().getRangeEnd (index));
}

// Plays a six-slot chain of patterns 1, 3, 5, ... at sixteenth notes, one pattern per bar, and
// stops part-way into the fourth bar, so the lit position and slot are neither the first ones.
void playChain (TzorvaneAudioProcessor& processor)
{
    setParameter (processor, "chainer_onoff", 1.0f);
    setParameter (processor, "chainer_size", 5.0f);
    for (int slot = 0; slot < 6; ++slot)
        setParameter (processor, "chainer_step" + juce::String (slot + 1), (float) (slot * 2));

    TzHostSimulator host (processor, 44100.0, 512);
    host.setTempo (120.0);
    host.setPlaying (true);
    host.run ((std::int64_t) (host.samplesPerBeat() * 4.0 * 3.3), 512);
}
} // namespace

juce::Image EditorSnapshot::render (const juce::String& stateName, const SnapshotRequest& request)
{
    if (! stateNames().contains (stateName))
        juce::ConsoleApplication::fail ("unknown editor state \"" + stateName + "\" (known: "
                                        + stateNames().joinIntoString (", ") + ")", 2);

    // A settings folder of its own, so rendering never touches the user's stored window size or
    // preset folder.
    juce::TemporaryFile settingsFolder;
    settingsFolder.getFile().createDirectory();

    juce::Image image;
    {
        TzorvaneAudioProcessor processor (settingsFolder.getFile());
        processor.useFixedRandomSeed (7);

        if (stateName != "default")
            playChain (processor);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto& tzEditor = dynamic_cast<TzorvaneAudioProcessorEditor&> (*editor);

        if (request.width > 0 || request.height > 0)
            tzEditor.setSize (request.width > 0 ? request.width : tzEditor.getWidth(),
                              request.height > 0 ? request.height : tzEditor.getHeight());

        if (stateName == "midi")
            tzEditor.getGuiMain().getSettingPanelMain().getChainerMidiKey().getPageToggle().triggerClick();

        // Values reach the panels through the message loop (the processor publishes the
        // engine's position and slot from a timer, and value listeners are called back later).
        runMessageLoop (300);

        image = juce::Image (juce::Image::ARGB, tzEditor.getWidth(), tzEditor.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            tzEditor.paintEntireComponent (g, false);
        }

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    settingsFolder.getFile().deleteRecursively();
    return image;
}
