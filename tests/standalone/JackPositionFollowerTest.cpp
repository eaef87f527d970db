#include "Standalone/TzJackPositionFollower.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
// A timebase master as JACK clients write them: bars, beats and whole ticks computed from the
// frame at a steady tempo, with a tempo change at a given frame.
struct Master
{
    double beatsPerBar = 4.0, beatType = 4.0, bpm = 120.0, ticksPerBeat = 1920.0, rate = 48000.0;
    std::uint32_t changeAt = 0xffffffffu;    // from this frame on, `laterBpm`
    double laterBpm = 120.0;

    // The master's beats at a frame, exactly.
    double beatsAt (std::uint32_t frame) const
    {
        const auto before = std::min (frame, changeAt);
        double beats = before * bpm / (60.0 * rate);
        if (frame > changeAt)
            beats += (frame - changeAt) * laterBpm / (60.0 * rate);
        return beats;
    }

    double quartersAt (std::uint32_t frame) const    { return beatsAt (frame) * 4.0 / beatType; }

    TzJackPositionFollower::Reading read (std::uint32_t frame, bool rolling = true) const
    {
        const auto ticks = (long long) std::floor (beatsAt (frame) * ticksPerBeat);
        const auto ticksPerBar = (long long) std::llround (beatsPerBar * ticksPerBeat);
        TzJackPositionFollower::Reading r;
        r.rolling = rolling;
        r.frame = frame;
        r.frameRate = rate;
        r.hasBarBeat = true;
        r.bar = (int) (ticks / ticksPerBar) + 1;
        r.beat = (int) ((ticks % ticksPerBar) / (long long) ticksPerBeat) + 1;
        r.tick = (int) ((ticks % ticksPerBar) % (long long) ticksPerBeat);
        r.ticksPerBeat = ticksPerBeat;
        r.beatsPerBar = beatsPerBar;
        r.beatType = beatType;
        r.beatsPerMinute = frame >= changeAt ? laterBpm : bpm;
        return r;
    }

    juce::String barBeatAt (std::uint32_t frame) const
    {
        const auto r = read (frame);
        return juce::String (r.bar) + "." + juce::String (r.beat);
    }
};

constexpr int block = 256;
} // namespace

// Under a master in any metre the position is the master's in quarter notes, exact to the sample
// as the frames run on (not the master's whole ticks), so bars, beats and bar lines are the
// master's and one cycle follows the last without a gap; the tempo is in quarter notes.
TEST (JackPositionFollower, AMastersMetreBarsAndBeatsRule)
{
    const struct { double beatsPerBar, beatType, bpm; int numerator, denominator; } metres[] = {
        { 3, 4, 100, 3, 4 }, { 6, 8, 180, 6, 8 }, { 7, 8, 210, 7, 8 }, { 4, 4, 120, 4, 4 }, { 5, 4, 97.3, 5, 4 } };

    for (const auto& m : metres)
    {
        Master master;
        master.beatsPerBar = m.beatsPerBar;
        master.beatType = m.beatType;
        master.bpm = m.bpm;
        TzJackPositionFollower follower;

        int barBeatsShown = 0;
        for (std::uint32_t frame = 0; frame < 48000u * 40; frame += block)
        {
            const auto p = follower.follow (master.read (frame), block, 120.0);
            ASSERT_TRUE (p.playing);
            ASSERT_NEAR (master.quartersAt (frame), p.ppq, 1.0e-9) << m.numerator << "/" << m.denominator << " at " << frame;
            ASSERT_DOUBLE_EQ (m.bpm * 4.0 / m.beatType, p.bpm);
            ASSERT_EQ (m.numerator, p.numerator);
            ASSERT_EQ (m.denominator, p.denominator);

            // Where the master is not within a tick of a beat line, its bar.beat is the strip's.
            const auto r = master.read (frame);
            if (r.tick > 2 && r.tick < master.ticksPerBeat - 2)
            {
                ASSERT_EQ (master.barBeatAt (frame), TzStandaloneTransport::formatBarBeat (p.ppq, p.numerator, p.denominator)) << frame;
                ++barBeatsShown;
            }
        }
        EXPECT_GT (barBeatsShown, 7000);
    }
}

// A tempo change goes on from where the position is; a locate takes the master's position; cycles
// the server missed, or a locate the master has not caught up with, are placed by the frame count,
// not by bars and beats of an earlier cycle.
TEST (JackPositionFollower, TempoChangesLocatesAndMissedCycles)
{
    Master master;
    master.beatsPerBar = 3.0;
    master.bpm = 100.0;
    master.changeAt = block * 938u;    // masters change the tempo from a cycle's start
    master.laterBpm = 150.0;
    TzJackPositionFollower follower;

    // Rolls through the tempo change: one cycle follows the last without a gap.
    double expected = 0.0, lastTempo = 100.0;
    std::uint32_t frame = 0;
    for (; frame < 48000u * 10; frame += block)
    {
        const auto p = follower.follow (master.read (frame), block, 120.0);
        ASSERT_NEAR (expected, p.ppq, 1.0e-9) << frame;
        ASSERT_NEAR (master.quartersAt (frame), p.ppq, 1.0e-9) << frame;
        expected = p.ppq + block * p.bpm / (60.0 * 48000.0);
        lastTempo = p.bpm;
    }
    EXPECT_DOUBLE_EQ (150.0, lastTempo);

    // A locate while rolling, to a frame the master gives bars and beats for.
    frame = 48000u * 2 + 1234;
    auto p = follower.follow (master.read (frame), block, 120.0);
    EXPECT_NEAR (master.quartersAt (frame), p.ppq, 1.0 / 1920.0);

    // The server missed four cycles: the frame moved on, the master still gives the last cycle's bars
    // and beats. The frame count places it.
    const auto lastRead = master.read (frame);
    frame += 5 * block;
    auto stale = lastRead;
    stale.frame = frame;
    p = follower.follow (stale, block, 120.0);
    EXPECT_NEAR (master.quartersAt (frame), p.ppq, 1.0 / 1920.0);
    // ... and the next cycle goes on from there.
    frame += block;
    const auto next = follower.follow (master.read (frame), block, 120.0);
    EXPECT_NEAR (p.ppq + block * 100.0 / (60.0 * 48000.0), next.ppq, 1.0e-9);

    // Stopped: the master's position, as a locate puts it.
    const auto stopped = follower.follow (master.read (48000u * 30, false), block, 120.0);
    EXPECT_FALSE (stopped.playing);
    EXPECT_NEAR (master.quartersAt (48000u * 30), stopped.ppq, 1.0 / 1920.0);
}

// With no master on the server (one that left, too) the position is the frame count at the given
// tempo in 4/4.
TEST (JackPositionFollower, WithoutAMasterTheFrameCountRunsAtTheGivenTempo)
{
    Master master;
    master.beatsPerBar = 7.0;
    master.beatType = 8.0;
    TzJackPositionFollower follower;
    for (std::uint32_t frame = 0; frame < 48000; frame += block)
        follower.follow (master.read (frame), block, 120.0);

    TzJackPositionFollower::Reading gone;
    gone.rolling = true;
    gone.frame = 48000u * 3;
    gone.frameRate = 48000.0;
    const auto p = follower.follow (gone, block, 90.0);
    EXPECT_TRUE (p.playing);
    EXPECT_DOUBLE_EQ (3.0 * 90.0 / 60.0, p.ppq);
    EXPECT_DOUBLE_EQ (90.0, p.bpm);
    EXPECT_EQ (4, p.numerator);
    EXPECT_EQ (4, p.denominator);
}
