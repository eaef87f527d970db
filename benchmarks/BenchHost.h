#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace tzbench
{
// The block sizes every processBlock measurement runs at.
inline constexpr int benchmarkBlockSizes[] { 32, 128, 512, 2048 };

// The leanest host that still behaves like one: a playing transport at a fixed tempo, one block
// size, a buffer whose contents the processor cannot assume, and an optional stream of incoming
// notes. It does nothing else per block, so what a benchmark measures is the processor.
class BenchHost : public juce::AudioPlayHead
{
public:
    static constexpr double sampleRate = 44100.0;

    BenchHost (juce::AudioProcessor& processorToDrive, int blockSizeToUse)
        : processor (processorToDrive), blockSize (blockSizeToUse)
    {
        audio.setSize (2, blockSize);
        midi.ensureSize (65536);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (this);
    }

    ~BenchHost() override { processor.setPlayHead (nullptr); }

    // One note-on and its note-off every `samples` of host time, cycling through pattern keys,
    // transpose keys and keys that address nothing.
    void sendNotesEvery (int samples) { noteInterval = samples; }

    void processBlock()
    {
        midi.clear();
        if (noteInterval > 0 && (samplePosition / noteInterval) != ((samplePosition + blockSize) / noteInterval))
        {
            static constexpr int keys[] { 38, 64, 20, 45, 71, 100, 40, 60 };
            const int key = keys[noteCount++ % 8];
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), blockSize / 2);
            midi.addEvent (juce::MidiMessage::noteOff (1, key), blockSize - 1);
        }

        // Writing a sample marks the buffer as not known to be silent, as a host's buffer is.
        audio.setSample (0, 0, 0.25f);
        processor.processBlock (audio, midi);

        samplePosition += blockSize;
        ppq += blockSize * tempo / (60.0 * sampleRate);
    }

    int getBlockSize() const { return blockSize; }
    const juce::MidiBuffer& getMidiOut() const { return midi; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samplePosition);
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }

private:
    juce::AudioProcessor& processor;
    const int blockSize;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;

    double tempo = 120.0, ppq = 0.0;
    std::int64_t samplePosition = 0;
    int noteInterval = 0;
    std::uint32_t noteCount = 0;
};
} // namespace tzbench
