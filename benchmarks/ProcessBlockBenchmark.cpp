// The cost of one processBlock of the real processor, next to a processor that only clears its
// buffer (the floor every plug-in pays). The names follow "ProcessBlock/<kind>/<block size>";
// BenchmarkMain prints each kind's cost as a multiple of the floor's.

#include "BenchHost.h"
#include "BenchmarkRatios.h"
#include "Processor/TzorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// An instrument that makes nothing: it clears its buffer and returns.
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

// The processor with its settings file in a folder of its own and a fixed random sequence.
struct Plugin
{
    Plugin()
    {
        folder.createDirectory();
        processor = std::make_unique<TzorvaneAudioProcessor> (folder);
        processor->useFixedRandomSeed (1234);
    }

    ~Plugin()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    void set (const char* id, float value)
    {
        const int index = processor->getParamTable().indexOf (id);
        processor->setParameterNormalised (index, value / processor->getParamTable().getRangeEnd (index));
    }

    juce::File folder { juce::File::createTempFile ("tz-bench") };
    std::unique_ptr<TzorvaneAudioProcessor> processor;
};

void reportRate (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    // How many times faster than real time one instance runs.
    state.counters["x_realtime"] = benchmark::Counter (blockSize / tzbench::BenchHost::sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void floorProcessor (benchmark::State& state)
{
    FloorProcessor processor;
    tzbench::BenchHost host (processor, (int) state.range (0));
    host.processBlock();

    for (auto _ : state)
        host.processBlock();

    reportRate (state, host.getBlockSize());
}

void defaultPattern (benchmark::State& state)
{
    Plugin plugin;
    tzbench::BenchHost host (*plugin.processor, (int) state.range (0));
    host.processBlock();

    for (auto _ : state)
        host.processBlock();

    reportRate (state, host.getBlockSize());
}

// The heaviest ordinary use: the fastest division with swing, the chainer walking four patterns
// a slot every four steps, and key control on with notes arriving about twenty times a second.
void busyPattern (benchmark::State& state)
{
    Plugin plugin;
    plugin.set ("global_clock", 0);        // 1/32T
    plugin.set ("global_swing", 0.6f);
    plugin.set ("chainer_onoff", 1);
    plugin.set ("chainer_size", 3);
    plugin.set ("chainer_speed", 0);
    const float slots[] { 0, 4, 8, 11 };
    for (int s = 0; s < 4; ++s)
        plugin.set (("chainer_step" + std::to_string (s + 1)).c_str(), slots[s]);
    plugin.set ("midiinput_input", 1);

    tzbench::BenchHost host (*plugin.processor, (int) state.range (0));
    host.sendNotesEvery (2048);
    host.processBlock();

    auto& keys = plugin.processor->getMidiKeyControl();
    auto* processor = plugin.processor.get();
    std::int64_t block = 0;

    for (auto _ : state)
    {
        host.processBlock();

        // What the message thread does with the queued notes, kept out of the measurement.
        if ((++block & 255) == 0)
        {
            state.PauseTiming();
            keys.drain ([processor] (int index, float value) { processor->setParameterNormalised (index, value); });
            state.ResumeTiming();
        }
    }

    reportRate (state, host.getBlockSize());
}

void blockSizes (benchmark::internal::Benchmark* b)
{
    for (const int size : tzbench::benchmarkBlockSizes)
        b->Arg (size);
}
} // namespace

BENCHMARK (floorProcessor)->Name ("ProcessBlock/floor")->Apply (blockSizes);
BENCHMARK (defaultPattern)->Name ("ProcessBlock/default")->Apply (blockSizes);
BENCHMARK (busyPattern)->Name ("ProcessBlock/busy")->Apply (blockSizes);
