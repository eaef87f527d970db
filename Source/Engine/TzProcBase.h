#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Base of the sequencer engine. It is an AudioProcessor only to share the processor interface
// and the host's play head; no host ever sees it, so its host-facing answers are fixed.
class TzProcBase : public juce::AudioProcessor
{
public:
    TzProcBase() = default;

    const juce::String getName() const override               { return "TZ-Orvane_free"; }
    void prepareToPlay (double, int) override                 {}
    void releaseResources() override                          {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override              { return 0.0; }
    bool acceptsMidi() const override                         { return true; }
    bool producesMidi() const override                        { return true; }
    juce::AudioProcessorEditor* createEditor() override       { return nullptr; }
    bool hasEditor() const override                           { return false; }
    int getNumPrograms() override                             { return 1; }
    int getCurrentProgram() override                          { return 0; }
    void setCurrentProgram (int) override                     {}
    const juce::String getProgramName (int) override          { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override    {}
    void setStateInformation (const void*, int) override      {}

    // The engine protocol.
    virtual void initialiseProcessing() = 0;
    virtual void processSequencer (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiOut, int numSamples) = 0;
    virtual void setTempo (double tempo)                      { hostTempo = tempo; }
    // `parameterIndex` as in TzParamTable, `value` in the parameter's own units.
    virtual void onParameterChanged (int parameterIndex, float value) = 0;
    virtual void createResources() = 0;

protected:
    double sampleRateValue = 44100.0;
    double inverseSampleRate = 1.0 / 44100.0;
    double hostTempo = 120.0;
};
