// The recorder of what the plug-in sent, fed block by block as the processor feeds it: takes,
// the host's bar grid, and a ring that has overwritten the beginning of a long take.

#include "Engine/TzTakeCapture.h"
#include "RecordFromBuffer.h"

#include <gtest/gtest.h>
#include <cmath>

// The store is a ring: once a long take has overwritten its own beginning, a capture gives only
// whole bars it still holds, each of them complete.
TEST (PlayedNoteRecorder, ALongTakeInASmallRingKeepsOnlyWholeBarsItHolds)
{
    TzPlayedNoteRecorder recorder;
    recorder.prepare (64);

    // One note per quarter, half a quarter long, in blocks of exactly a quarter at 120 bpm.
    TzTransportFollower::Transport t;
    t.valid = t.playing = true;
    t.tempo = 120.0;
    juce::MidiBuffer block;
    for (int quarter = 0; quarter < 40; ++quarter)
    {
        block.clear();
        block.addEvent (juce::MidiMessage::noteOn (1, 40 + quarter, (juce::uint8) 100), 0);
        block.addEvent (juce::MidiMessage::noteOff (1, 40 + quarter), 11025);
        t.ppq = quarter;
        tztest::recordFromBuffer (recorder, t, 22050, 44100.0, block);
    }

    // 64 events hold the last 32 notes, quarters 8 to 39: bars 2 to 9 (0-based), of which 16
    // asked for can give only those eight.
    const auto take = recorder.readLatestTake();
    ASSERT_TRUE (take.has_value());
    const auto clip = tzcapture::lastBars (*take, 16);
    EXPECT_DOUBLE_EQ (clip.lengthInQuarters, 32.0);
    ASSERT_EQ (clip.notes.size(), (size_t) 32);
    for (size_t k = 0; k < clip.notes.size(); ++k)
    {
        EXPECT_DOUBLE_EQ (clip.notes[k].start, (double) k);
        EXPECT_DOUBLE_EQ (clip.notes[k].length, 0.5);
        EXPECT_EQ (clip.notes[k].note, 48 + (int) k);
    }
}

// The bar grid is the host's when it gives one: a 3/4 bar that starts at 1.5 cuts the window
// there, and a change of time signature starts a new take.
TEST (PlayedNoteRecorder, BarsFollowTheHostsGrid)
{
    TzPlayedNoteRecorder recorder;
    recorder.prepare (256);

    TzTransportFollower::Transport t;
    t.valid = t.playing = true;
    t.tempo = 60.0;
    t.hasTimeSignature = true;
    t.numerator = 3;
    t.denominator = 4;
    t.hasBarStart = true;

    const auto playQuarters = [&] (double from, int count)
    {
        juce::MidiBuffer block;
        for (int q = 0; q < count; ++q)
        {
            block.clear();
            block.addEvent (juce::MidiMessage::noteOn (2, 60 + q % 12, (juce::uint8) 90), 0);
            block.addEvent (juce::MidiMessage::noteOff (2, 60 + q % 12), 100);
            // What is no note is no part of a clip, whatever it looks like to a note reader.
            const juce::uint8 sysEx[] { 0x7d, 0x01 };
            block.addEvent (juce::MidiMessage::createSysExMessage (sysEx, 2), 200);
            block.addEvent (juce::MidiMessage::controllerEvent (2, 64, 127), 300);
            t.ppq = from + q;
            // 3/4 bars from 1.5; the host's 4/4 bars from 12, where the metre changes.
            t.barStart = t.numerator == 3 ? 1.5 + 3.0 * std::floor ((t.ppq - 1.5) / 3.0)
                                          : 12.0 + 4.0 * std::floor ((t.ppq - 12.0) / 4.0);
            tztest::recordFromBuffer (recorder, t, 1000, 1000.0, block);
        }
    };

    playQuarters (1.0, 11);                  // reaches 12.0: bars start at 1.5, 4.5, 7.5, 10.5
    auto clip = tzcapture::lastBars (*recorder.readLatestTake(), 2);
    EXPECT_EQ (clip.numerator, 3);
    EXPECT_DOUBLE_EQ (clip.lengthInQuarters, 6.0);
    ASSERT_EQ (clip.notes.size(), (size_t) 6);
    EXPECT_DOUBLE_EQ (clip.notes.front().start, 0.5);     // the note at 5.0, in the bar from 4.5
    EXPECT_EQ (clip.notes.front().channel, 2);

    t.numerator = 4;                         // the same position, another metre: a new take
    playQuarters (12.0, 2);
    clip = tzcapture::lastBars (*recorder.readLatestTake(), 4);
    EXPECT_DOUBLE_EQ (clip.lengthInQuarters, 4.0);       // one bar, not yet complete
    EXPECT_EQ (clip.notes.size(), (size_t) 2);

    // Until it has, a capture takes the 3/4 take before it.
    const auto recent = recorder.readRecentTakes();
    ASSERT_EQ (recent.size(), (size_t) 2);
    EXPECT_EQ (tzcapture::takeToCapture (recent).numerator, 3);
    playQuarters (14.0, 2);
    EXPECT_EQ (recorder.readLatestTake()->id, recent[0].id);
    EXPECT_EQ (tzcapture::takeToCapture (recorder.readRecentTakes()).numerator, 4);
}

// A server that misses cycles moves the position on by whole blocks that were never played: the
// take goes on. A jump by anything else, forward or back, is a relocation and starts a new one.
TEST (PlayedNoteRecorder, MissedBlocksKeepTheTakeARelocationEndsIt)
{
    const double blockLength = 256.0 * 120.0 / (60.0 * 48000.0);
    const struct { double jump; bool sameTake; } cases[] = {
        { 1.0 * blockLength, true },  { 4.0 * blockLength, true },   { 16.0 * blockLength, true },
        { 17.0 * blockLength, false }, { 3.0 * blockLength + 1.0e-4, false }, { -2.0 * blockLength, false }, { 0.5, false } };

    for (const auto& c : cases)
    {
        TzPlayedNoteRecorder recorder;
        recorder.prepare (256);
        TzTransportFollower::Transport t;
        t.valid = t.playing = true;
        t.tempo = 120.0;
        juce::MidiBuffer block;

        t.ppq = 100.0 * blockLength;
        for (int i = 0; i < 3; ++i, t.ppq += blockLength)
            tztest::recordFromBuffer (recorder, t, 256, 48000.0, block);
        const auto before = recorder.readLatestTake()->id;

        t.ppq += c.jump;
        block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        tztest::recordFromBuffer (recorder, t, 256, 48000.0, block);
        const auto after = recorder.readLatestTake();
        ASSERT_TRUE (after.has_value());
        EXPECT_EQ (c.sameTake, after->id == before) << c.jump / blockLength << " blocks";
        EXPECT_EQ (1u, after->events.size());
    }
}
