#include "Engine/TzStandaloneTransport.h"
#include "Standalone/TzJackTransportClock.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>

namespace
{
// The exact position of a sample, from whole numbers: tempo in thousandths of a beat per minute.
long double exactPpq (std::int64_t sample, std::int64_t milliBpm, std::int64_t sampleRate)
{
    return (long double) sample * (long double) milliBpm / (60000.0L * (long double) sampleRate);
}

struct Played
{
    TzStandaloneTransport transport;

    explicit Played (double rate = 44100.0, double bpm = 120.0)
    {
        transport.prepare (rate);
        transport.requestTempo (bpm);
        transport.requestPlaying (true);
    }

    void block (int n) { transport.beginBlock (n); }
};

class FixedClock : public TzStandaloneTransport::ExternalClock
{
public:
    bool readPosition (int, double, TzStandaloneTransport::ExternalPosition& p) noexcept override
    {
        p = position;
        return answers;
    }

    TzStandaloneTransport::ExternalPosition position;
    bool answers = true;
};
} // namespace

// An hour of play, blocks of every kind of length: at every block start the reported position
// is the exact position of that sample, to far less than a sample.
TEST (StandaloneTransport, PositionIsExactToTheSampleOverAnHour)
{
    struct Case { std::int64_t milliBpm; std::int64_t rate; int blockSize; };   // 0 = random sizes
    const Case cases[] = { { 120000, 44100, 512 }, { 133700, 48000, 441 }, { 20000, 96000, 4096 },
                           { 300000, 44100, 0 }, { 97531, 88200, 1 << 13 }, { 174000, 48000, 0 } };

    for (const auto& c : cases)
    {
        Played p ((double) c.rate, (double) c.milliBpm / 1000.0);
        std::mt19937 sizes (7);
        std::uniform_int_distribution<int> size (1, 8192);

        const std::int64_t hour = c.rate * 3600;
        const double samplesPerBeat = (double) c.rate * 60000.0 / (double) c.milliBpm;
        std::int64_t sample = 0;
        long double worstSamples = 0;
        while (sample < hour)
        {
            const int n = c.blockSize > 0 ? c.blockSize : size (sizes);
            p.block (n);
            ASSERT_EQ (p.transport.getSamplesPlayed(), sample);
            const auto error = std::fabs ((long double) p.transport.getPpq() - exactPpq (sample, c.milliBpm, c.rate)) * samplesPerBeat;
            worstSamples = std::max (worstSamples, error);
            sample += n;
        }
        EXPECT_LT (worstSamples, 1.0e-4L) << c.milliBpm << " mbpm, " << c.rate << " Hz, block " << c.blockSize;
    }
}

// A tempo change takes effect at the next block start; the position up to there keeps the old tempo.
TEST (StandaloneTransport, TempoChangesAccumulateAtBlockBoundaries)
{
    Played p (48000.0, 120.0);
    const struct { int blocks; int size; double bpm; } segments[] = {
        { 300, 480, 120.0 }, { 125, 777, 87.5 }, { 1000, 64, 300.0 }, { 7, 8192, 20.0 }, { 40, 1000, 500.0 } };

    long double expected = 0;
    for (const auto& s : segments)
    {
        p.transport.requestTempo (s.bpm);
        const double tempo = TzStandaloneTransport::clampTempo (s.bpm);
        for (int i = 0; i < s.blocks; ++i)
        {
            p.block (s.size);
            ASSERT_NEAR ((double) expected, p.transport.getPpq(), 1.0e-9);
            ASSERT_DOUBLE_EQ (tempo, p.transport.getTempo());
            expected += (long double) s.size * tempo / (60.0L * 48000.0L);
        }
    }
    EXPECT_DOUBLE_EQ (300.0, p.transport.getTempo());   // 500 was asked for

    p.transport.requestTempo (5.0);
    EXPECT_DOUBLE_EQ (20.0, p.transport.getRequestedTempo());
}

TEST (StandaloneTransport, StopHoldsThePositionPlayGoesOnRewindReturnsToTheStart)
{
    Played p (44100.0, 120.0);
    for (int i = 0; i < 10; ++i)
        p.block (441);
    const double atStop = 4410.0 / 22050.0;

    p.transport.requestPlaying (false);
    for (int i = 0; i < 5; ++i)
    {
        p.block (441);
        EXPECT_FALSE (p.transport.isPlaying());
        EXPECT_DOUBLE_EQ (atStop, p.transport.getPpq());
    }

    // The block in which play resumes starts where the transport stopped.
    p.transport.togglePlaying();
    p.block (100);
    EXPECT_TRUE (p.transport.isPlaying());
    EXPECT_DOUBLE_EQ (atStop, p.transport.getPpq());
    p.block (100);
    EXPECT_DOUBLE_EQ ((4410.0 + 100.0) / 22050.0, p.transport.getPpq());

    p.transport.requestRewind();
    p.block (100);
    EXPECT_DOUBLE_EQ (0.0, p.transport.getPpq());
    p.block (100);
    EXPECT_DOUBLE_EQ (100.0 / 22050.0, p.transport.getPpq());

    // The device restarts at another rate: what was played keeps its place, then the new rate counts.
    p.transport.prepare (96000.0);
    p.block (960);
    EXPECT_DOUBLE_EQ (200.0 / 22050.0, p.transport.getPpq());
    p.block (960);
    EXPECT_DOUBLE_EQ (200.0 / 22050.0 + 960.0 / 48000.0, p.transport.getPpq());
}

// What the processor reads: a host-like answer in 4/4, and the strip's published copy.
TEST (StandaloneTransport, AnswersLikeAHostPlayHead)
{
    Played p (44100.0, 120.0);
    p.block (22050 * 9);
    p.block (64);    // now at 9 beats: bar 3, beat 2

    const auto position = p.transport.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_DOUBLE_EQ (9.0, *position->getPpqPosition());
    EXPECT_DOUBLE_EQ (8.0, *position->getPpqPositionOfLastBarStart());
    EXPECT_EQ (2, *position->getBarCount());
    EXPECT_DOUBLE_EQ (120.0, *position->getBpm());
    EXPECT_EQ (22050 * 9, *position->getTimeInSamples());
    EXPECT_EQ (4, position->getTimeSignature()->numerator);

    EXPECT_DOUBLE_EQ (9.0, p.transport.getShownPpq());
    EXPECT_TRUE (p.transport.isShownPlaying());

    const struct { double ppq; const char* text; } shown[] = {
        { 0.0, "1.1" }, { 0.99, "1.1" }, { 1.0, "1.2" }, { 3.999, "1.4" }, { 4.0, "2.1" },
        { 5.0 - 1.0e-12, "2.2" }, { 402.5, "101.3" }, { -0.5, "1.1" } };
    for (const auto& s : shown)
        EXPECT_EQ (juce::String (s.text), TzStandaloneTransport::formatBarBeat (s.ppq)) << s.ppq;
}

// An outside clock rules while attached; detached, the own clock goes on from where it left off.
TEST (StandaloneTransport, FollowsAnAttachedClockAndGoesOnFromItsPosition)
{
    Played p (44100.0, 120.0);
    FixedClock clock;
    clock.position = { true, 17.25, 140.0 };
    p.transport.attachExternalClock (&clock);

    p.block (512);
    EXPECT_TRUE (p.transport.isPlaying());
    EXPECT_DOUBLE_EQ (17.25, p.transport.getPpq());
    EXPECT_DOUBLE_EQ (140.0, p.transport.getTempo());

    clock.position = { false, 18.0, 140.0 };
    p.block (512);
    EXPECT_FALSE (p.transport.isPlaying());
    EXPECT_FALSE (p.transport.isPlayRequested());   // the strip's button follows the outside clock

    clock.answers = false;
    p.block (512);
    EXPECT_FALSE (p.transport.isPlaying());

    clock.answers = true;
    clock.position = { true, 32.0, 90.0 };
    p.block (441);
    p.transport.attachExternalClock (nullptr);
    p.transport.requestTempo (90.0);
    p.block (441);
    EXPECT_TRUE (p.transport.isPlaying());
    EXPECT_DOUBLE_EQ (32.0 + 441.0 * 90.0 / (60.0 * 44100.0), p.transport.getPpq());
}

// An outside clock's metre is the play head's and the strip's: bar lines and bar.beat in its
// beats; once it is detached the own clock counts 4/4 again.
TEST (StandaloneTransport, AnOutsideClocksMetreRulesBarsAndBeats)
{
    const struct { int numerator, denominator; double ppq, barStart; std::int64_t bars; const char* shown; } cases[] = {
        { 3, 4, 10.5, 9.0, 3, "4.2" },  { 6, 8, 10.5, 9.0, 3, "4.4" },   { 7, 8, 10.5, 10.5, 3, "4.1" },
        { 7, 8, 10.0, 7.0, 2, "3.7" },  { 4, 4, 10.5, 8.0, 2, "3.3" },   { 5, 4, 0.25, 0.0, 0, "1.1" } };

    for (const auto& c : cases)
    {
        Played p (48000.0, 120.0);
        FixedClock clock;
        clock.position = { true, c.ppq, 100.0, c.numerator, c.denominator };
        p.transport.attachExternalClock (&clock);
        p.block (256);

        const auto position = p.transport.getPosition();
        ASSERT_TRUE (position.hasValue());
        EXPECT_EQ (c.numerator, position->getTimeSignature()->numerator) << c.shown;
        EXPECT_EQ (c.denominator, position->getTimeSignature()->denominator) << c.shown;
        EXPECT_DOUBLE_EQ (c.barStart, *position->getPpqPositionOfLastBarStart()) << c.shown;
        EXPECT_EQ (c.bars, *position->getBarCount()) << c.shown;
        EXPECT_EQ (juce::String (c.shown), p.transport.getShownBarBeat());

        p.transport.attachExternalClock (nullptr);
        p.block (256);
        EXPECT_EQ (4, p.transport.getPosition()->getTimeSignature()->numerator);
        EXPECT_EQ (4, p.transport.getPosition()->getTimeSignature()->denominator);
    }
}

// At the Standalone's close the transport stops for good whatever rules it, holding its position,
// so the processor ends its notes; the blocks begun are counted for the close to wait on.
TEST (StandaloneTransport, HaltStopsWhateverRulesAndBlocksAreCounted)
{
    FixedClock jack;
    jack.position = { true, 8.0, 120.0 };
    const struct { const char* name; FixedClock* clock; } rulers[] = { { "own clock", nullptr }, { "outside clock", &jack } };

    for (const auto& r : rulers)
    {
        Played p (44100.0, 120.0);
        p.transport.attachExternalClock (r.clock);
        p.block (441);
        p.block (441);
        ASSERT_TRUE (p.transport.isPlaying()) << r.name;
        const double before = p.transport.getPpq();
        EXPECT_EQ (2u, p.transport.getBlocksBegun());

        p.transport.halt();
        for (int i = 0; i < 3; ++i)
        {
            p.block (441);
            EXPECT_FALSE (p.transport.isPlaying()) << r.name;
            EXPECT_FALSE (p.transport.isShownPlaying()) << r.name;
            // Where the last played block ended.
            EXPECT_DOUBLE_EQ (before + 441.0 / 22050.0, p.transport.getPpq()) << r.name;
        }
        EXPECT_EQ (5u, p.transport.getBlocksBegun());

        p.transport.requestPlaying (true);
        p.block (441);
        EXPECT_FALSE (p.transport.isPlaying()) << r.name << ": a halt is for good";
    }
}

// JACK counts bars and beats from 1 and beats in the time signature's note value.
TEST (JackTransportClock, BarBeatTickBecomeQuarterNotes)
{
    const struct { int bar, beat, tick; double ticksPerBeat; float beatsPerBar, beatType; double ppq; } cases[] = {
        { 1, 1, 0, 1920.0, 4.0f, 4.0f, 0.0 },     { 3, 2, 960, 1920.0, 4.0f, 4.0f, 9.5 },
        { 2, 1, 0, 1920.0, 6.0f, 8.0f, 3.0 },     { 5, 3, 0, 480.0, 3.0f, 4.0f, 14.0 },
        { 1, 1, 100, 0.0, 4.0f, 4.0f, 0.0 },      { 2, 1, 0, 1920.0, 4.0f, 0.0f, 4.0 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (c.ppq, TzJackPositionFollower::ppqFromBarBeatTick (c.bar, c.beat, c.tick, c.ticksPerBeat, c.beatsPerBar, c.beatType))
            << c.bar << "." << c.beat << "." << c.tick;
}
