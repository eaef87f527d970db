#pragma once

#include "Engine/TzMidiClip.h"
#include "Engine/TzMidiKeyControl.h"
#include "Engine/TzOrvane_MainEngine.h"
#include "Engine/TzPlayedNoteRecorder.h"
#include "Engine/TzStandaloneTransport.h"
#include "Model/TzParamBase.h"
#include "Presets/PluginSettingState.h"
#include "Presets/TzPresetLibrary.h"
#include "Processor/TzHostThreads.h"
#include "Processor/TzPluginFormat.h"

#include <clap-juce-extensions/clap-juce-extensions.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <memory>

// The object the host talks to. It makes no sound: it owns the sequencer engine and hands it
// every block, owns the parameter model and the settings state, routes parameter changes, and
// collects incoming notes for the MIDI key control.
class TzorvaneAudioProcessor : public juce::AudioProcessor,
                               private TzParamBase::Listener,
                               // tells whether the CLAP wrapper made this processor
                               public clap_juce_extensions::clap_properties
{
public:
    // How soon the deferred work tries again when a host thread held the model lock.
    static constexpr int lockBusyRetryMs = 2;

    explicit TzorvaneAudioProcessor (const juce::File& settingsFolder = PluginSettingState::defaultSettingsFolder());
    ~TzorvaneAudioProcessor() override;

    const juce::String getName() const override                      { return "TZ-Orvane_free"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override                                 {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    // Never offered to hosts, but callable: plays like the single-precision block.
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    // Soft bypass (VST2 hosts ask for it): every sounding note ends, nothing else comes out.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override                     { return 0.0; }
    bool acceptsMidi() const override                                { return true; }
    bool producesMidi() const override                               { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                                  { return true; }
    int getNumPrograms() override                                    { return 1; }
    int getCurrentProgram() override                                 { return 0; }
    void setCurrentProgram (int) override                            {}
    const juce::String getProgramName (int) override                 { return {}; }
    void changeProgramName (int, const juce::String&) override       {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The parameters, the twelve patterns and their undo history.
    TzParamBase& getModel()                                          { return model; }
    const TzParamBase& getModel() const                              { return model; }

    // The per-user settings, the preset name and path, and the scale map text.
    PluginSettingState& getSettings()                                { return settings; }
    const PluginSettingState& getSettings() const                    { return settings; }

    // Message thread: carries out at once what the audio thread handed over (switches, MIDI key
    // notes, changes to record for undo), closes a quiet undo transaction and publishes the
    // engine's position. Returns how soon it wants to run again (MessageThreadWork::noDeadline:
    // only when handed something). It runs when there is work; tests call it to settle at once.
    int carryOutDeferredWork();

    // The state document: every parameter, the preset name and path, and the pattern store.
    std::unique_ptr<juce::XmlElement> createStateDocument();
    void restoreFromDocument (const juce::XmlElement& document);
    // What the preset library loads into and saves from.
    TzPresetTarget presetTarget();

    TzOrvane_MainEngine* getEngine()                                 { return engine.get(); }
    // Incoming notes that play the pattern and transposition controls.
    TzMidiKeyControl& getMidiKeyControl()                            { return midiKeyControl; }
    juce::Value getStepPositionValue();
    juce::Value getChainerSlotValue();

    // The Standalone's own transport; nullptr in every host, whose transport always rules.
    TzStandaloneTransport* getStandaloneTransport()                  { return standaloneTransport.get(); }

    TzPluginFormat getPluginFormat() const                           { return pluginFormatOf (wrapperType, is_clap); }

    // What the host was sent, kept for capture (any thread but the audio thread may read it).
    const TzPlayedNoteRecorder& getPlayedNotes() const               { return playedNotes; }
    // The last `bars` whole bars of the take that played last (or of the one before, while the
    // last has not yet played a whole bar); a clip without notes before anything played.
    TzMidiClip captureLastBars (int bars) const;

    // Tests and tools: fixes every random draw of the plug-in to one reproducible sequence.
    void useFixedRandomSeed (std::int64_t seed);

private:
    template <typename Sample>
    void renderBlock (juce::AudioBuffer<Sample>&, juce::MidiBuffer&, bool bypassed);
    void refreshScaleDisplay();
    bool isOnAudioThread() const noexcept;

    // What the model tells (TzParamBase::Listener).
    void parameterChanged (int parameterIndex, float newValue) override;
    void parameterValueSet (int parameterIndex) override;
    void undoTransactionOpened() override;
    void handWorkToMessageThread();

    PluginSettingState settings;
    TzParamBase model { *this };
    std::unique_ptr<TzOrvane_MainEngine> engine;
    std::unique_ptr<TzStandaloneTransport> standaloneTransport;
    TzPlayedNoteRecorder playedNotes;
    TzMidiKeyControl midiKeyControl;
    juce::AudioBuffer<float> noAudio;    // the engine's audio argument on the double-precision path

    // Which thread may do what (see parameterValueSet): the audio thread takes no lock and
    // allocates nothing, so what it starts is handed to the message thread through these.
    tzthreads::AudioThreads audioThreads;
    std::atomic<juce::Thread::ThreadID> messageThreadSeen { nullptr };
    std::atomic<std::uint64_t> parametersSetOnAudioThread { 0 };
    std::atomic<bool> scaleDisplayOutdated { false };
    std::atomic<int> displayRoot { 0 }, displayScale { 0 };
    int lastFlaggedPosition = 0, lastFlaggedSlot = 0;          // audio thread
    std::unique_ptr<tzthreads::MessageThreadWork> deferredWork;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzorvaneAudioProcessor)
};
