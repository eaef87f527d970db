#pragma once

#include "Engine/TzOrvane_MainEngine.h"
#include "Engine/TzStandaloneTransport.h"
#include "Model/TzParamBase.h"
#include "Presets/PluginSettingState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <memory>

// The object the host talks to. It makes no sound: it owns the sequencer engine and hands it
// every block, carries the parameter model and the settings state as bases, routes parameter
// changes, and collects incoming notes for the MIDI key control.
class TzorvaneAudioProcessor : public juce::AudioProcessor,
                               public TzParamBase,
                               public PluginSettingState
{
public:
    enum TimerIds
    {
        undoGroupingTimer = 0,
        // Runs all the time on the message thread: applies queued MIDI key notes, publishes the
        // engine's position and chain slot, and carries out reactions to parameter changes that
        // arrived on other threads (the audio thread must never lock or allocate).
        messageThreadTimer = 1
    };

    static constexpr int undoGroupingMs = 50;
    static constexpr int messageThreadIntervalMs = 2;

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

    void timerCallback (int timerId) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The state document: every parameter, the preset name and path, and the pattern store.
    std::unique_ptr<juce::XmlElement> createStateDocument();
    void restoreFromDocument (const juce::XmlElement& document);

    TzOrvane_MainEngine* getEngine()                                 { return engine.get(); }
    juce::Value getStepPositionValue();
    juce::Value getChainerSlotValue();

    // The Standalone's own transport; nullptr in every host, whose transport always rules.
    TzStandaloneTransport* getStandaloneTransport()                  { return standaloneTransport.get(); }

    int getSequencerKind() const                                     { return sequencerKind.load(); }

    // Tests and tools: fixes every random draw of the plug-in to one reproducible sequence.
    void useFixedRandomSeed (std::int64_t seed);

private:
    template <typename Sample>
    void renderBlock (juce::AudioBuffer<Sample>&, juce::MidiBuffer&, bool bypassed);
    void runMessageThreadWork();
    void requestUndoGrouping();

    std::unique_ptr<TzOrvane_MainEngine> engine;
    std::unique_ptr<TzStandaloneTransport> standaloneTransport;
    bool firstBlockSeen = false;
    std::atomic<int> sequencerKind { 0 };
    juce::MidiBuffer generatedMidi;
    juce::AudioBuffer<float> noAudio;    // the engine's audio argument on the double-precision path

    // Reactions to changes made off the message thread, carried out by the message-thread timer.
    std::atomic<bool> undoGroupingRequested { false };
    std::atomic<int> pendingPatternSelection { -1 };
    std::atomic<bool> scaleDisplayOutdated { false };
    std::atomic<int> displayRoot { 0 }, displayScale { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzorvaneAudioProcessor)
};
