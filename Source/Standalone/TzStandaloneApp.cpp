// The Standalone's application: JUCE's own Standalone window with the transport strip added under
// the plug-in's editor. Compiled into the Standalone only.
#include "Processor/TzorvaneAudioProcessor.h"
#include "Standalone/TzStandaloneTransportStrip.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
class TzStandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    TzStandaloneWindow (const juce::String& title, juce::PropertySet* settings)
        : juce::StandaloneFilterWindow (title, juce::Colours::black, settings, false)
    {
        if (auto* processor = dynamic_cast<TzorvaneAudioProcessor*> (getAudioProcessor()))
            if (auto* transport = processor->getStandaloneTransport())
                strip = std::make_unique<TzStandaloneTransportStrip> (*transport, settings);

        if (strip != nullptr)
        {
            Component::addAndMakeVisible (*strip);
            addKeyListener (strip.get());
            // The base sized the window before the strip's border existed.
            if (auto* content = getContentComponent())
                setContentComponentSize (content->getWidth(), content->getHeight());
        }
    }

    ~TzStandaloneWindow() override
    {
        endSoundingNotes();
        // No block may read the strip's clocks once it is gone.
        pluginHolder->stopPlaying();
        if (strip != nullptr)
            removeKeyListener (strip.get());
        strip.reset();
    }

    juce::BorderSize<int> getContentComponentBorder() override
    {
        auto border = juce::StandaloneFilterWindow::getContentComponentBorder();
        if (strip != nullptr)
            border.setBottom (border.getBottom() + TzStandaloneTransportStrip::preferredHeight);
        return border;
    }

    void resized() override
    {
        juce::StandaloneFilterWindow::resized();
        if (strip != nullptr)
            strip->setBounds (juce::StandaloneFilterWindow::getContentComponentBorder().subtractedFrom (getLocalBounds())
                                  .removeFromBottom (TzStandaloneTransportStrip::preferredHeight));
    }

private:
    // Closing while playing must not leave the synth on the MIDI output holding a note: the
    // processor ends its notes in its first stopped block and sends the 128-note sweep in the
    // second, so those blocks are played and sent before the player lets go of the processor.
    // A device that has stopped delivering blocks is not waited for beyond a few of them.
    void endSoundingNotes()
    {
        auto* processor = dynamic_cast<TzorvaneAudioProcessor*> (getAudioProcessor());
        auto* transport = processor != nullptr ? processor->getStandaloneTransport() : nullptr;
        auto* device = pluginHolder->deviceManager.getCurrentAudioDevice();
        if (transport == nullptr || device == nullptr || ! device->isPlaying() || device->getCurrentSampleRate() <= 0.0)
            return;

        transport->halt();
        // Every block counted from here begins after the halt: once a third has begun, the
        // second stopped block has been played and its MIDI sent.
        const auto begun = transport->getBlocksBegun();
        const auto blockMs = 1000.0 * device->getCurrentBufferSizeSamples() / device->getCurrentSampleRate();
        const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + 100.0 + 6.0 * blockMs;
        while (transport->getBlocksBegun() < begun + 3 && juce::Time::getMillisecondCounterHiRes() < giveUpAt)
            juce::Thread::sleep (2);
    }

    std::unique_ptr<TzStandaloneTransportStrip> strip;
};

class TzStandaloneApp : public juce::JUCEApplication
{
public:
    TzStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
       #if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
       #endif
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override             { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override          { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override                   { return true; }
    void anotherInstanceStarted (const juce::String&) override   {}

    void initialise (const juce::String&) override
    {
        window = std::make_unique<TzStandaloneWindow> (getApplicationName(), properties.getUserSettings());
        window->setVisible (true);
    }

    void shutdown() override
    {
        window.reset();
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        quit();
    }

private:
    juce::ApplicationProperties properties;
    std::unique_ptr<TzStandaloneWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()    { return new TzStandaloneApp(); }
