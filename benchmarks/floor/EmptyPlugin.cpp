// The floor of the idle-cost benchmark: a JUCE plug-in that does nothing, built with the same JUCE,
// the same module settings and the same wrappers as the sequencer. What a process costs with it
// loaded is what JUCE and the wrapper cost; the sequencer's figures are read against it.
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    explicit EmptyEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (900, 392); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

class EmptyProcessor : public juce::AudioProcessor
{
public:
    EmptyProcessor() : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override                      { return JucePlugin_Name; }
    void prepareToPlay (double, int) override                        {}
    void releaseResources() override                                 {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        buffer.clear();
        midi.clear();
    }
    double getTailLengthSeconds() const override                     { return 0.0; }
    bool acceptsMidi() const override                                { return true; }
    bool producesMidi() const override                               { return true; }
    juce::AudioProcessorEditor* createEditor() override              { return new EmptyEditor (*this); }
    bool hasEditor() const override                                  { return true; }
    int getNumPrograms() override                                    { return 1; }
    int getCurrentProgram() override                                 { return 0; }
    void setCurrentProgram (int) override                            {}
    const juce::String getProgramName (int) override                 { return {}; }
    void changeProgramName (int, const juce::String&) override       {}
    void getStateInformation (juce::MemoryBlock&) override           {}
    void setStateInformation (const void*, int) override             {}
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyProcessor();
}
