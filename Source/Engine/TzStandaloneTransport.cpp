#include "Engine/TzStandaloneTransport.h"

#include <cmath>

void TzStandaloneTransport::prepare (double newSampleRate)
{
    // The device may restart between blocks: the block last reported was played at the old rate.
    if (blockPlaying)
    {
        segmentSamples += pendingSamples;
        samplesPlayed += pendingSamples;
    }
    pendingSamples = 0;

    const auto rate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    if (rate == sampleRate)
        return;

    // The samples counted so far were at the old rate: the position they make is kept.
    startSegment (ppqNow());
    sampleRate = rate;
}

double TzStandaloneTransport::ppqNow() const
{
    // One multiplication and one division from whole numbers: the same value for the same
    // sample however the blocks were cut, and no error that adds up over time.
    return segmentStartPpq + (double) segmentSamples * blockTempo / (60.0 * sampleRate);
}

void TzStandaloneTransport::startSegment (double ppq)
{
    segmentStartPpq = ppq;
    segmentSamples = 0;
}

void TzStandaloneTransport::beginBlock (int numSamples)
{
    if (blockPlaying)
    {
        segmentSamples += pendingSamples;
        samplesPlayed += pendingSamples;
    }
    pendingSamples = juce::jmax (0, numSamples);

    if (rewindRequested.exchange (false))
        startSegment (0.0);

    if (halted.load())
    {
        blockPlaying = false;
    }
    else if (auto* clock = externalClock.load())
    {
        ExternalPosition outside;
        if (clock->readPosition (pendingSamples, sampleRate, outside))
        {
            // The outside clock is followed block by block; the own clock is kept ready to go on
            // from exactly where it was left should the outside clock be detached.
            blockPlaying = outside.playing;
            blockTempo = clampTempo (outside.bpm);
            blockNumerator = juce::jlimit (1, 64, outside.numerator);
            blockDenominator = juce::jlimit (1, 64, outside.denominator);
            startSegment (outside.ppq);
            requestedPlaying.store (outside.playing);
        }
        else
        {
            blockPlaying = false;
        }
    }
    else
    {
        blockNumerator = beatsPerBar;
        blockDenominator = 4;
        const auto tempo = requestedTempo.load();
        if (tempo != blockTempo)
        {
            startSegment (ppqNow());
            blockTempo = tempo;
        }
        blockPlaying = requestedPlaying.load();
    }

    blockPpq = ppqNow();

    shownPpq.store (blockPpq);
    shownPlaying.store (blockPlaying);
    shownTempo.store (blockTempo);
    shownMetre.store ((std::uint32_t) blockNumerator << 16 | (std::uint32_t) blockDenominator);
    blocksBegun.fetch_add (1);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TzStandaloneTransport::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (blockPlaying);
    info.setBpm (blockTempo);
    const double barLength = 4.0 * blockNumerator / blockDenominator;
    info.setTimeSignature (TimeSignature { blockNumerator, blockDenominator });
    info.setPpqPosition (blockPpq);
    info.setPpqPositionOfLastBarStart (std::floor (blockPpq / barLength) * barLength);
    info.setBarCount ((int64_t) std::floor (blockPpq / barLength));
    info.setTimeInSamples (samplesPlayed);
    info.setTimeInSeconds ((double) samplesPlayed / sampleRate);
    return info;
}

juce::String TzStandaloneTransport::formatBarBeat (double ppq, int numerator, int denominator)
{
    numerator = juce::jmax (1, numerator);
    // A hair of tolerance so a position computed a rounding error short of a beat shows that beat.
    const auto beats = (std::int64_t) std::floor (juce::jmax (0.0, ppq) * juce::jmax (1, denominator) / 4.0 + 1.0e-9);
    return juce::String (beats / numerator + 1) + "." + juce::String (beats % numerator + 1);
}

juce::String TzStandaloneTransport::getShownBarBeat() const
{
    const auto metre = shownMetre.load();
    return formatBarBeat (getShownPpq(), (int) (metre >> 16), (int) (metre & 0xffffu));
}
