/*
 * Runs a processor block by block as a host would. It reuses one stereo buffer and one MIDI
 * buffer, advances the sample and quarter-note positions after each block, and serves as the
 * processor's play head.
 */
#include "Processor/TzHostSimulator.h"

TzHostSimulator::TzHostSimulator (juce::AudioProcessor& processorToDrive, double rate, int maximumBlockSize)
    : processor (processorToDrive), sampleRate (rate)
{
    audio.setSize (2, juce::jmax (1, maximumBlockSize));
    midi.ensureSize (65536);
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    // Rate and block size are set before prepareToPlay, the order a host uses.
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TzHostSimulator::getPosition() const
{
    if (! providesPosition)
        return {};

    PositionInfo info;
    info.setBpm (tempo);
    info.setIsPlaying (playing);
    info.setPpqPosition (ppq);
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds ((double) samplePosition / sampleRate);
    info.setTimeSignature (TimeSignature { 4, 4 });
    if (loopEnd)
    {
        info.setIsLooping (true);
        info.setLoopPoints (LoopPoints { loopStart, *loopEnd });
    }
    return info;
}

void TzHostSimulator::processBlock (int numSamples, const juce::MidiBuffer& incoming)
{
    if (playing && loopEnd && ppq < *loopEnd)
    {
        const double beatsPerSample = tempo / (60.0 * sampleRate);
        const double blockEnd = ppq + numSamples * beatsPerSample;
        if (blockEnd >= *loopEnd)
        {
            // Cut at the first sample at or after the loop end, then jump back.
            const int firstPart = juce::jlimit (0, numSamples, (int) std::ceil ((*loopEnd - ppq) / beatsPerSample - 1.0e-9));
            if (firstPart > 0)
                processOneBlock (firstPart, incoming);
            ppq = loopStart;
            if (numSamples - firstPart > 0)
                processOneBlock (numSamples - firstPart, firstPart > 0 ? juce::MidiBuffer() : incoming);
            return;
        }
    }

    processOneBlock (numSamples, incoming);
}

void TzHostSimulator::processOneBlock (int numSamples, const juce::MidiBuffer& incoming)
{
    // Only a block larger than the constructor's maximum grows the buffer.
    if (audio.getNumSamples() < numSamples)
        audio.setSize (2, numSamples);

    juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, numSamples);
    midi.clear();
    // Events at or beyond numSamples are not handed on.
    midi.addEvents (incoming, 0, numSamples, 0);

    processor.setPlayHead (providesPlayHead ? this : nullptr);
    // The record is taken before the processor runs, so it holds what the processor was told.
    blocks.push_back ({ samplePosition, numSamples, playing, ppq, tempo });
    processor.processBlock (block, midi);

    for (const auto metadata : midi)
        output.push_back ({ samplePosition + metadata.samplePosition, metadata.getMessage() });

    samplePosition += numSamples;
    if (playing)
        ppq += numSamples * tempo / (60.0 * sampleRate);
}

void TzHostSimulator::run (std::int64_t totalSamples, int blockSize)
{
    while (totalSamples > 0)
    {
        const int n = (int) juce::jmin<std::int64_t> (blockSize, totalSamples);
        processBlock (n);
        totalSamples -= n;
    }
}

std::vector<TzHostSimulator::TimedMessage> TzHostSimulator::takeOutput()
{
    // Cleared after the move so the member is again an empty vector to append to.
    auto taken = std::move (output);
    output.clear();
    return taken;
}
