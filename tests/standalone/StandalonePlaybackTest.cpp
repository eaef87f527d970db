#include "support/TestHelpers.h"
#include "TzStepGrid.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
// A processor made the way JUCE's Standalone wrapper makes it. The simulated host gives it no
// play head at all, as JUCE's Standalone player gives none with a position.
struct StandaloneSession
{
    StandaloneSession()
    {
        processor = tztest::makeStandaloneProcessor (settings.folder);
        processor->useFixedRandomSeed (99);
        host = std::make_unique<TzHostSimulator> (*processor, 44100.0, 8192);
        host->setProvidesPlayHead (false);
    }

    TzStandaloneTransport& transport() { return *processor->getStandaloneTransport(); }

    // One block, recorded with what the transport told the processor.
    void block (int n)
    {
        const auto start = host->getSamplePosition();
        host->processBlock (n);
        blocks.push_back ({ start, n, transport().isPlaying(), transport().getPpq(), transport().getTempo() });
    }

    tztest::TemporaryFolder settings;
    std::unique_ptr<TzorvaneAudioProcessor> processor;
    std::unique_ptr<TzHostSimulator> host;
    std::vector<TzHostSimulator::BlockRecord> blocks;
};

std::vector<TzHostSimulator::TimedMessage> noteOffsAfter (const std::vector<TzHostSimulator::TimedMessage>& events, std::int64_t sample)
{
    std::vector<TzHostSimulator::TimedMessage> result;
    for (const auto& e : events)
        if (e.sample >= sample && tztest::isNoteOff (e.message))
            result.push_back (e);
    return result;
}
} // namespace

TEST (StandalonePlayback, OnlyTheStandaloneHasItsOwnTransport)
{
    tztest::ProcessorFixture inAHost;
    EXPECT_EQ (nullptr, inAHost.processor->getStandaloneTransport());

    StandaloneSession s;
    EXPECT_NE (nullptr, s.processor->getStandaloneTransport());
}

// Stopped, nothing plays; Play, and every step starts on the grid of the transport's position as
// under a host, across tempo changes; Stop ends every note and sends the sweep.
TEST (StandalonePlayback, PlayRunsTheSequencerOnTheGridAndStopEndsEveryNote)
{
    StandaloneSession s;
    std::mt19937 sizes (5);
    for (int i = 0; i < 50; ++i)
        s.block (512);
    EXPECT_TRUE (tztest::noteOns (s.host->getOutput()).empty());

    s.transport().requestPlaying (true);
    for (int k = 0; k < 600; ++k)
    {
        if (k == 200) s.transport().requestTempo (97.0);
        if (k == 400) s.transport().requestTempo (174.0);
        s.block (1 + (int) (sizes() % 2048));
    }

    const auto ideal = tzgrid::idealStepStarts (s.blocks, 44100.0, 5, 0.0);
    const auto ons = tztest::noteOns (s.host->getOutput());
    ASSERT_GT (ideal.size(), 40u);
    ASSERT_EQ (ideal.size(), ons.size());
    for (size_t i = 0; i < ons.size(); ++i)
        EXPECT_LE (std::llabs (ons[i].sample - ideal[i]), 1) << "step " << i;

    const auto stopAt = s.host->getSamplePosition();
    s.transport().requestPlaying (false);
    for (int i = 0; i < 4; ++i)
        s.block (512);

    EXPECT_EQ (0, tztest::countSounding (s.host->getOutput()));
    EXPECT_GE (noteOffsAfter (s.host->getOutput(), stopAt).size(), 128u) << "the 128-note sweep after a stop";
    EXPECT_EQ (ons.size(), tztest::noteOns (s.host->getOutput()).size());
}
