#pragma once

#include "Processor/TzorvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace tzbench
{
// An instrument that makes nothing: it clears its buffer and returns. Every plug-in pays this.
class FloorProcessor : public juce::AudioProcessor
{
public:
    FloorProcessor() : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override                      { return "floor"; }
    void prepareToPlay (double, int) override                        {}
    void releaseResources() override                                 {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override                     { return 0.0; }
    bool acceptsMidi() const override                                { return true; }
    bool producesMidi() const override                               { return true; }
    juce::AudioProcessorEditor* createEditor() override              { return nullptr; }
    bool hasEditor() const override                                  { return false; }
    int getNumPrograms() override                                    { return 1; }
    int getCurrentProgram() override                                 { return 0; }
    void setCurrentProgram (int) override                            {}
    const juce::String getProgramName (int) override                 { return {}; }
    void changeProgramName (int, const juce::String&) override       {}
    void getStateInformation (juce::MemoryBlock&) override           {}
    void setStateInformation (const void*, int) override             {}
};

// The processor with its settings file in a folder of its own and, unless asked otherwise, a
// fixed random sequence, so every run plays the same notes.
struct Plugin
{
    enum class Seed { fixed, fromEntropy };

    explicit Plugin (Seed seed = Seed::fixed)
    {
        folder.createDirectory();
        processor = std::make_unique<TzorvaneAudioProcessor> (folder);
        if (seed == Seed::fixed)
            processor->useFixedRandomSeed (1234);
    }

    ~Plugin()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    void set (const char* id, float value)
    {
        const int index = processor->getModel().getParamTable().indexOf (id);
        processor->getModel().setParameterNormalised (index, value / processor->getModel().getParamTable().getRangeEnd (index));
    }

    // The heaviest ordinary use: the fastest division with swing, the chainer walking four
    // patterns a slot every four steps, and key control on. Its host sends notes about twenty
    // times a second (sendNotesEvery (2048)).
    void makeBusy()
    {
        set ("global_clock", 0);        // 1/32T
        set ("global_swing", 0.6f);
        set ("chainer_onoff", 1);
        set ("chainer_size", 3);
        set ("chainer_speed", 0);
        const float slots[] { 0, 4, 8, 11 };
        for (int s = 0; s < 4; ++s)
            set (("chainer_step" + std::to_string (s + 1)).c_str(), slots[s]);
        set ("midiinput_input", 1);
    }

    // What the message thread does with the notes key control queued. Drains lie far more than
    // the undo grouping time apart in host time, so each closes its undo step, as the message
    // thread's quiet check would; left open, one step would gather every key press of the run.
    void applyQueuedKeys()
    {
        auto* p = processor.get();
        p->getMidiKeyControl().drain ([p] (int index, float value) { p->getModel().setParameterNormalised (index, value); });
        p->getModel().getUndoManager().beginNewTransaction();
    }

    juce::File folder { juce::File::createTempFile ("tz-bench") };
    std::unique_ptr<TzorvaneAudioProcessor> processor;
};
} // namespace tzbench
