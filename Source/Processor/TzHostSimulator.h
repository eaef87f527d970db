#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <optional>
#include <vector>

// Drives a processor the way a host does: sample rate, blocks of any size, tempo, a playing
// flag, a position in quarter notes with loops and negative pre-roll, or no play head at all.
// It keeps the processor's MIDI output with absolute sample times.
class TzHostSimulator : public juce::AudioPlayHead
{
public:
    struct TimedMessage
    {
        std::int64_t sample = 0;
        juce::MidiMessage message;
    };

    // What the host reported for one block, kept so timing can be checked afterwards.
    struct BlockRecord
    {
        std::int64_t startSample = 0;
        int numSamples = 0;
        bool playing = false;
        double ppq = 0.0;
        double tempo = 120.0;
    };

    TzHostSimulator (juce::AudioProcessor& processorToDrive, double sampleRate, int maximumBlockSize);

    void setTempo (double bpm)                     { tempo = bpm; }
    double getTempo() const                        { return tempo; }
    void setPlaying (bool shouldPlay)              { playing = shouldPlay; }
    bool isPlaying() const                         { return playing; }
    void setPpq (double position)                  { ppq = position; }
    double getPpq() const                          { return ppq; }

    // The host loops from `end` back to `start`, cutting the block at the loop point as hosts do.
    void setLoop (double start, double end)        { loopStart = start; loopEnd = end; }
    void clearLoop()                               { loopEnd.reset(); }

    // With no play head the processor sees nullptr; without position the play head answers nothing.
    void setProvidesPlayHead (bool provides)       { providesPlayHead = provides; }
    void setProvidesPosition (bool provides)       { providesPosition = provides; }

    // One host block (split only at a loop point). Incoming MIDI is handed to the processor.
    void processBlock (int numSamples, const juce::MidiBuffer& incoming = {});

    // Plays `totalSamples` in blocks of `blockSize`.
    void run (std::int64_t totalSamples, int blockSize);

    double samplesPerBeat() const                  { return sampleRate * 60.0 / tempo; }
    double getSampleRate() const                   { return sampleRate; }
    std::int64_t getSamplePosition() const         { return samplePosition; }

    const std::vector<TimedMessage>& getOutput() const  { return output; }
    const std::vector<BlockRecord>& getBlocks() const   { return blocks; }
    std::vector<TimedMessage> takeOutput();
    void clearOutput()                              { output.clear(); blocks.clear(); }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    void processOneBlock (int numSamples, const juce::MidiBuffer& incoming);

    juce::AudioProcessor& processor;
    double sampleRate;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;

    double tempo = 120.0;
    bool playing = false;
    double ppq = 0.0;
    std::optional<double> loopEnd;
    double loopStart = 0.0;
    bool providesPlayHead = true;
    bool providesPosition = true;
    std::int64_t samplePosition = 0;

    std::vector<TimedMessage> output;
    std::vector<BlockRecord> blocks;
};
