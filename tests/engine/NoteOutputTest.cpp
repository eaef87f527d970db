// The notes of a block, written where they go: into the host's buffer as juce::MidiBuffer would
// hold them, and into the record of played notes as if it had read that finished buffer.

#include "Engine/TzNoteOutput.h"
#include "RecordFromBuffer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
struct Write
{
    bool on;
    int channel, note, velocity, sample;
};

struct Block
{
    bool playing;
    double ppq;
    std::vector<Write> writes;
};

std::vector<TzPlayedNoteRecorder::Take> takesOf (const TzPlayedNoteRecorder& recorder)
{
    return recorder.readRecentTakes();
}

void expectSameTakes (const std::vector<TzPlayedNoteRecorder::Take>& actual,
                      const std::vector<TzPlayedNoteRecorder::Take>& expected, int block)
{
    ASSERT_EQ (actual.size(), expected.size()) << "block " << block;
    for (size_t t = 0; t < actual.size(); ++t)
    {
        const auto& a = actual[t];
        const auto& e = expected[t];
        EXPECT_EQ (a.id, e.id);
        EXPECT_EQ (a.startPpq, e.startPpq);
        EXPECT_EQ (a.reachedPpq, e.reachedPpq);
        EXPECT_EQ (a.keptFromPpq, e.keptFromPpq) << "block " << block;
        ASSERT_EQ (a.events.size(), e.events.size()) << "block " << block;
        for (size_t k = 0; k < a.events.size(); ++k)
        {
            const auto& x = a.events[k];
            const auto& y = e.events[k];
            EXPECT_TRUE (x.ppq == y.ppq && x.noteOn == y.noteOn && x.channel == y.channel && x.note == y.note
                         && x.velocity == y.velocity)
                << "block " << block << ", event " << k << ": " << x.ppq << (x.noteOn ? " on " : " off ") << x.note
                << " where the finished buffer gives " << y.ppq << (y.noteOn ? " on " : " off ") << y.note;
        }
    }
}
} // namespace

// Most events land after the buffer's last one; some do not (a short note that ends before an
// older, longer one), and those must still come out in the buffer's order: by sample, and in
// the order written among events of one sample. A small ring wraps in the middle of a block.
TEST (NoteOutput, WritesTheBufferAndTheRecordAsTheFinishedBufferReadsThem)
{
    const Block blocks[] {
        { true, 0.0, { { true, 1, 60, 100, 0 }, { false, 1, 60, 0, 40 }, { true, 1, 64, 90, 40 },
                       { true, 2, 67, 80, 100 }, { false, 2, 67, 0, 130 },
                       { false, 1, 64, 0, 120 },                     // before the note-off at 130
                       { true, 1, 72, 70, 40 },                      // after the two events at 40
                       { false, 1, 72, 0, 90 },                      // before the events at 100 and on
                       { true, 3, 50, 0, 200 } } },                  // velocity 0: a note-off
        { true, 0.5, { { true, 1, 48, 127, 10 }, { true, 1, 52, 1, 500 }, { false, 1, 52, 0, 600 },
                       { false, 5, 40, 0, 300 } } },                 // a note that never started
        // A stop: the note still sounding ends where the take stopped; nothing starts.
        { false, 0.0, { { false, 1, 48, 0, 0 }, { true, 1, 55, 100, 0 }, { false, 1, 60, 0, 0 } } },
        // A new take, whose block fills the small ring and wraps it.
        { true, 4.0, { { true, 1, 60, 100, 0 }, { true, 1, 61, 100, 5 }, { true, 1, 62, 100, 10 },
                       { false, 1, 62, 0, 15 }, { false, 1, 60, 0, 30 }, { false, 1, 61, 0, 20 },
                       { true, 1, 63, 100, 30 }, { false, 1, 63, 0, 31 } } },
        { true, 4.7, { { true, 1, 65, 100, 2 }, { true, 1, 66, 100, 3 }, { false, 1, 66, 0, 5 },
                       { false, 1, 65, 0, 4 }, { false, 1, 63, 0, 0 } } },
    };

    for (const int capacity : { 256, 8 })
    {
        TzPlayedNoteRecorder written, read;
        written.prepare (capacity);
        read.prepare (capacity);
        TzNoteOutput output;

        for (size_t b = 0; b < std::size (blocks); ++b)
        {
            const auto& block = blocks[b];
            TzTransportFollower::Transport t;
            t.valid = true;
            t.playing = block.playing;
            t.tempo = 60.0;
            t.ppq = block.ppq;
            constexpr int numSamples = 700;

            juce::MidiBuffer buffer, expected;
            buffer.ensureSize (4096);
            written.beginBlock (t, numSamples, 1000.0);
            output.beginBlock (&buffer, &written);
            for (const auto& w : block.writes)
            {
                if (w.on)
                {
                    output.noteOn (w.channel, w.note, (juce::uint8) w.velocity, w.sample);
                    expected.addEvent (juce::MidiMessage::noteOn (w.channel, w.note, (juce::uint8) w.velocity), w.sample);
                }
                else
                {
                    output.noteOff (w.channel, w.note, w.sample);
                    expected.addEvent (juce::MidiMessage::noteOff (w.channel, w.note), w.sample);
                }
            }
            written.endBlock();
            tztest::recordFromBuffer (read, t, numSamples, 1000.0, expected);

            ASSERT_EQ (buffer.data.size(), expected.data.size()) << "block " << b;
            EXPECT_EQ (std::memcmp (buffer.data.begin(), expected.data.begin(), (size_t) expected.data.size()), 0)
                << "block " << b << ": the buffer differs from the one addEvent makes";
            expectSameTakes (takesOf (written), takesOf (read), (int) b);
        }
    }
}

// Under mute the unit still plays, into an output without a buffer: nothing reaches the host or
// the record.
TEST (NoteOutput, WithoutABufferDropsEveryNote)
{
    TzPlayedNoteRecorder recorder;
    recorder.prepare (16);
    TzTransportFollower::Transport t;
    t.valid = t.playing = true;
    t.tempo = 120.0;

    TzNoteOutput output;
    recorder.beginBlock (t, 512, 44100.0);
    output.beginBlock (nullptr, &recorder);
    output.noteOn (1, 60, 100, 0);
    output.noteOff (1, 60, 10);
    recorder.endBlock();

    const auto take = recorder.readLatestTake();
    ASSERT_TRUE (take.has_value());
    EXPECT_TRUE (take->events.empty());
}
