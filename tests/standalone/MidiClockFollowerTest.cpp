#include "Engine/TzMidiClockFollower.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
using Event = TzMidiClockFollower::Event;

// A synthetic clock sender: pulses at a tempo, with optional timing jitter.
struct Sender
{
    TzMidiClockFollower follower;
    double time = 10.0;
    double bpm = 120.0;
    double jitterSeconds = 0.0;
    std::mt19937 random { 3 };

    void send (std::uint8_t status, std::uint8_t d1 = 0, std::uint8_t d2 = 0) { follower.handle ({ status, d1, d2, time }); }
    void start()                          { send (0xfa); }
    void stop()                           { send (0xfc); }
    void resume()                         { send (0xfb); }
    void songPosition (int sixteenths)    { send (0xf2, (std::uint8_t) (sixteenths & 0x7f), (std::uint8_t) (sixteenths >> 7)); }

    // The next pulse comes one nominal interval after the last; jitter moves only its arrival.
    void pulses (int count)
    {
        std::uniform_real_distribution<double> jitter (-jitterSeconds, jitterSeconds);
        for (int i = 0; i < count; ++i)
        {
            time += 60.0 / (bpm * 24.0);
            follower.handle ({ 0xf8, 0, 0, time + (jitterSeconds > 0.0 ? jitter (random) : 0.0) });
        }
    }
    void quarters (double q)              { pulses ((int) std::lround (q * 24.0)); }
};
} // namespace

TEST (MidiClockFollower, StartPlaysFromZeroAndCountsQuarterNotes)
{
    Sender s;
    s.pulses (48);    // clock running while stopped: tempo known, nothing plays
    EXPECT_FALSE (s.follower.isPlaying());
    EXPECT_NEAR (120.0, s.follower.getTempo(), 1.0e-6);

    s.start();
    EXPECT_TRUE (s.follower.isRunning());
    EXPECT_FALSE (s.follower.isPlaying());     // the first pulse after Start marks position 0
    s.pulses (1);
    EXPECT_TRUE (s.follower.isPlaying());
    EXPECT_DOUBLE_EQ (0.0, s.follower.positionAt (s.time));
    s.pulses (24 * 8);
    EXPECT_DOUBLE_EQ (8.0, s.follower.positionAt (s.time));

    // Between pulses the position moves on with the time, but never past the next pulse.
    EXPECT_NEAR (8.0 + 0.5 / 24.0, s.follower.positionAt (s.time + 0.5 * 60.0 / (120.0 * 24.0)), 1.0e-9);
    EXPECT_LT (s.follower.positionAt (s.time + 5.0), 8.0 + 1.0 / 24.0);
}

TEST (MidiClockFollower, StopHoldsContinueGoesOnSongPositionRelocates)
{
    Sender s;
    s.start();
    s.quarters (6.0);    // the last pulse of these is at 5 + 23/24
    s.stop();
    const double held = s.follower.positionAt (s.time);
    EXPECT_FALSE (s.follower.isPlaying());
    s.pulses (100);      // a sender keeps its clock running while stopped
    EXPECT_DOUBLE_EQ (held, s.follower.positionAt (s.time));

    s.resume();
    s.pulses (1);
    EXPECT_TRUE (s.follower.isPlaying());
    EXPECT_DOUBLE_EQ (6.0, s.follower.positionAt (s.time));

    s.stop();
    s.songPosition (16 * 37 + 2);   // bar 38, third sixteenth: 148.5 quarter notes, 14 bits wide
    EXPECT_DOUBLE_EQ (148.5 - 1.0 / 24.0, s.follower.positionAt (s.time));
    s.resume();
    s.pulses (1);
    EXPECT_DOUBLE_EQ (148.5, s.follower.positionAt (s.time));
    s.pulses (12);
    EXPECT_DOUBLE_EQ (149.0, s.follower.positionAt (s.time));

    s.songPosition (16383);   // the largest value the two data bytes hold
    s.pulses (1);
    EXPECT_DOUBLE_EQ (16383.0 / 4.0, s.follower.positionAt (s.time));

    s.start();                // Start always returns to the song start
    s.pulses (1);
    EXPECT_DOUBLE_EQ (0.0, s.follower.positionAt (s.time));
}

// Pulses jitter by up to 1.5 ms against about 20 ms; the tempo stays within a beat per minute, and
// the position, counted in pulses, is not disturbed at all.
TEST (MidiClockFollower, TempoIsSmoothedAgainstJitterAndFollowsRealChanges)
{
    struct Case { double from, to, jitterMs, tolerance; };
    const Case cases[] = { { 120.0, 140.0, 1.5, 1.0 }, { 90.0, 60.0, 1.0, 0.5 }, { 174.0, 180.0, 0.5, 1.0 },
                           { 20.0, 300.0, 0.0, 1.0e-6 }, { 300.0, 25.0, 0.5, 1.0 } };

    for (const auto& c : cases)
    {
        Sender s;
        s.bpm = c.from;
        s.jitterSeconds = c.jitterMs * 0.001;
        s.start();
        s.quarters (8.0);
        double worst = 0.0;
        for (int i = 0; i < 8 * 24; ++i)
        {
            s.pulses (1);
            worst = std::max (worst, std::abs (s.follower.getTempo() - c.from));
        }
        EXPECT_LT (worst, c.tolerance) << c.from << " bpm, jitter " << c.jitterMs << " ms";

        s.bpm = c.to;
        s.quarters (4.0);    // two beats to settle, then it must hold
        worst = 0.0;
        for (int i = 0; i < 8 * 24; ++i)
        {
            s.pulses (1);
            worst = std::max (worst, std::abs (s.follower.getTempo() - c.to));
        }
        EXPECT_LT (worst, c.tolerance) << c.from << " -> " << c.to << " bpm, jitter " << c.jitterMs << " ms";
        EXPECT_EQ (24 * 28 - 1, s.follower.getPulseCount());   // jitter moves no pulse
    }
}

// A sender that pauses for seconds, or a burst from a buffered port, is not taken as a tempo.
TEST (MidiClockFollower, GapsAndBurstsDoNotMoveTheTempo)
{
    Sender s;
    s.start();
    s.quarters (4.0);
    s.time += 3.0;
    s.pulses (1);
    EXPECT_NEAR (120.0, s.follower.getTempo(), 1.0e-6);

    for (int i = 0; i < 5; ++i)
        s.follower.handle ({ 0xf8, 0, 0, s.time + 0.0001 * i });
    EXPECT_NEAR (120.0, s.follower.getTempo(), 1.0e-6);

    // Other messages pass without effect.
    s.follower.handle ({ 0x90, 60, 100, s.time });
    s.follower.handle ({ 0xfe, 0, 0, s.time });
    EXPECT_TRUE (s.follower.isPlaying());
}
