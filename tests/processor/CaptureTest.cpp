#include "Engine/TzTakeCapture.h"
#include "Processor/TzMidiFileWriter.h"
#include "Processor/TzOfflineRender.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <tuple>

using tztest::ProcessorFixture;

namespace
{
// A note as a MIDI file holds it.
struct FileNote
{
    long onTick, offTick;
    int channel, note, velocity;

    bool operator== (const FileNote& o) const
    {
        return std::tie (onTick, offTick, channel, note, velocity) == std::tie (o.onTick, o.offTick, o.channel, o.note, o.velocity);
    }
    bool operator< (const FileNote& o) const
    {
        return std::tie (onTick, channel, note) < std::tie (o.onTick, o.channel, o.note);
    }
};

std::ostream& operator<< (std::ostream& s, const FileNote& n)
{
    return s << "[" << n.onTick << ".." << n.offTick << " ch" << n.channel << " n" << n.note << " v" << n.velocity << "]";
}

// The notes of a written file, read back by JUCE's reader.
std::vector<FileNote> readNotes (const juce::File& file, juce::MidiFile& midi)
{
    juce::FileInputStream in (file);
    EXPECT_TRUE (in.openedOk());
    EXPECT_TRUE (midi.readFrom (in));

    std::vector<FileNote> notes;
    if (midi.getNumTracks() < 2)
        return notes;

    auto track = *midi.getTrack (1);
    track.updateMatchedPairs();
    for (int i = 0; i < track.getNumEvents(); ++i)
    {
        const auto* e = track.getEventPointer (i);
        if (! e->message.isNoteOn())
            continue;
        EXPECT_NE (e->noteOffObject, nullptr) << "a note left hanging";
        const long off = e->noteOffObject != nullptr ? std::lround (e->noteOffObject->message.getTimeStamp()) : -1;
        notes.push_back ({ std::lround (e->message.getTimeStamp()), off, e->message.getChannel(),
                           e->message.getNoteNumber(), e->message.getVelocity() });
    }
    std::sort (notes.begin(), notes.end());
    return notes;
}

// What the host heard in its last stretch of uninterrupted playing (or in the one before, while
// the last has not reached a bar line), worked out from the host's side alone (its blocks and
// the samples of the output), cut to the last `bars` whole 4/4 bars.
struct Expected
{
    std::vector<FileNote> notes;
    double lengthInQuarters = 0.0;
};

Expected expectedCapture (const TzHostSimulator& host, int bars)
{
    const auto& blocks = host.getBlocks();
    const double quartersPerSample = host.getTempo() / (60.0 * host.getSampleRate());

    // Stretches of playing blocks, each begun after a stop or a jump: (first block, last block).
    std::vector<std::pair<size_t, size_t>> takes;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        if (! blocks[b].playing || blocks[b].ppq < 0.0)
            continue;
        const bool continues = ! takes.empty() && takes.back().second + 1 == b
                            && std::abs (blocks[b - 1].ppq + blocks[b - 1].numSamples * quartersPerSample - blocks[b].ppq) < 1.0e-6;
        if (continues)
            takes.back().second = b;
        else
            takes.push_back ({ b, b });
    }
    if (takes.empty())
        return {};

    const auto reachedBy = [&] (std::pair<size_t, size_t> t) { return blocks[t.second].ppq + blocks[t.second].numSamples * quartersPerSample; };
    const auto wholeBars = [&] (std::pair<size_t, size_t> t)
    {
        return std::floor ((reachedBy (t) + 1.0e-3) / 4.0) - std::floor (blocks[t.first].ppq / 4.0);
    };
    auto chosen = takes.back();
    if (takes.size() > 1 && wholeBars (chosen) < 1.0 && wholeBars (takes[takes.size() - 2]) >= 1.0)
        chosen = takes[takes.size() - 2];
    const auto [first, last] = chosen;

    const auto startSample = blocks[first].startSample;
    const auto endSample = blocks[last].startSample + blocks[last].numSamples;
    const double startPpq = blocks[first].ppq;
    const auto ppqAt = [&] (std::int64_t sample) { return startPpq + (double) (std::min (sample, endSample) - startSample) * quartersPerSample; };
    const double reached = ppqAt (endSample);

    const double firstBar = std::floor (startPpq / 4.0) * 4.0;
    double windowEnd = std::floor ((reached + 1.0e-3) / 4.0) * 4.0;
    if (windowEnd <= firstBar)
        windowEnd = firstBar + 4.0;
    const double windowStart = std::max (firstBar, windowEnd - 4.0 * bars);

    Expected expected;
    expected.lengthInQuarters = windowEnd - windowStart;
    const auto ticks = [&] (double ppq) { return std::lround ((ppq - windowStart) * tzmidifile::ticksPerQuarterNote); };

    std::map<std::pair<int, int>, std::pair<double, int>> sounding;   // (channel, note) -> (start, velocity)
    const auto end = [&] (std::pair<int, int> key, double at)
    {
        const auto [start, velocity] = sounding[key];
        sounding.erase (key);
        if (start >= windowStart - 1.0e-7 && start < windowEnd - 1.0e-7)
            expected.notes.push_back ({ ticks (start), ticks (std::min ({ at, windowEnd, reached })), key.first, key.second, velocity });
    };

    for (const auto& e : host.getOutput())
    {
        // The stop block after the take still ends its notes; nothing later belongs to it.
        const bool stopBlockAfter = last + 1 < blocks.size() && ! blocks[last + 1].playing && e.sample == endSample;
        if (e.sample < startSample || (e.sample >= endSample && ! stopBlockAfter))
            continue;
        const std::pair<int, int> key { e.message.getChannel(), e.message.getNoteNumber() };
        if (sounding.count (key) != 0 && (e.message.isNoteOn() || e.message.isNoteOff()))
            end (key, ppqAt (e.sample));
        if (e.message.isNoteOn())
            sounding[key] = { ppqAt (e.sample), e.message.getVelocity() };
    }
    while (! sounding.empty())
        end (sounding.begin()->first, reached);

    std::sort (expected.notes.begin(), expected.notes.end());
    return expected;
}
} // namespace

// The clip captured from the plug-in's own record of a run equals, note for note and tick for
// tick, what the host received in that run: whatever the block size, tempo, swing or division,
// across loop jumps, stops and relocations (each of which starts a new take), and after a stop.
TEST (Capture, TheLastBarsOfATakeAreWhatTheHostReceived)
{
    using Play = std::function<void (TzHostSimulator&, int block)>;
    const auto bars = [] (TzHostSimulator& h, double count) { return (std::int64_t) std::llround (count * 4.0 * h.samplesPerBeat()); };

    const Play straight = [&] (TzHostSimulator& h, int block) { h.run (bars (h, 9.6), block); };
    const Play loops = [&] (TzHostSimulator& h, int block)
    {
        h.setLoop (8.0, 24.0);
        h.run (bars (h, 13.7), block);
    };
    const Play stopInTheMiddle = [&] (TzHostSimulator& h, int block)
    {
        h.run (bars (h, 3.3), block);
        h.setPlaying (false);
        h.run (3 * block, block);
        h.setPpq (17.5);
        h.setPlaying (true);
        h.run (bars (h, 6.2), block);
    };
    const Play endsStopped = [&] (TzHostSimulator& h, int block)
    {
        h.run (bars (h, 7.5), block);
        h.setPlaying (false);
        h.run (2 * block, block);
    };
    const Play restartedJustNow = [&] (TzHostSimulator& h, int block)
    {
        h.run (bars (h, 5.3), block);
        h.setPlaying (false);
        h.run (2 * block, block);
        h.setPpq (0.0);
        h.setPlaying (true);
        h.run (bars (h, 0.7), block);
    };
    const Play relocated = [&] (TzHostSimulator& h, int block)
    {
        h.run (bars (h, 2.0), block);
        h.setPpq (37.25);
        h.run (bars (h, 5.1), block);
    };

    struct Case { const char* name; std::int64_t seed; int block; double tempo; float swing; int division; int bars; Play play; };
    const Case cases[] {
        { "plain sixteenths",            1, 512, 120.0, 0.0f, 5, 4, straight },
        { "tiny blocks, fast",           2, 33, 174.0, 0.0f, 0, 2, straight },
        { "large blocks, swing",         3, 4096, 97.0, 0.8f, 5, 8, straight },
        { "a loop",                      4, 480, 133.0, 0.3f, 2, 4, loops },
        { "a stop in the middle",        5, 1024, 120.0, 0.0f, 5, 16, stopInTheMiddle },
        { "captured after the stop",     6, 256, 88.0, 0.5f, 8, 4, endsStopped },
        { "relocated while playing",     7, 700, 140.0, 0.0f, 3, 1, relocated },
        { "more bars than the take has", 8, 512, 120.0, 0.0f, 5, 16, relocated },
        { "just restarted: the take before", 9, 512, 126.0, 0.2f, 5, 4, restartedJustNow },
    };

    tztest::TemporaryFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorFixture f (c.seed);
        f.set ("global_swing", c.swing);
        f.set ("global_clock", (float) c.division);
        f.set ("hexa_gaterange2", 1.0f);     // gates up to a whole step: notes run into the next bar

        TzHostSimulator host (*f.processor, 44100.0, 8192);
        host.setTempo (c.tempo);
        host.setPlaying (true);
        c.play (host, c.block);

        const auto expected = expectedCapture (host, c.bars);
        const auto clip = f.processor->captureLastBars (c.bars);
        EXPECT_DOUBLE_EQ (clip.tempo, c.tempo);
        EXPECT_NEAR (clip.lengthInQuarters, expected.lengthInQuarters, 1.0e-9);

        const auto file = folder.folder.getChildFile (juce::String (c.seed) + ".mid");
        ASSERT_TRUE (tzmidifile::write (clip, file).wasOk());
        juce::MidiFile midi;
        const auto notes = readNotes (file, midi);

        EXPECT_GE (notes.size(), (size_t) 4);
        EXPECT_EQ (notes, expected.notes);
    }
}

// The writer's file: format 1, 960 ticks a quarter, tempo and time signature first; a target it
// cannot write leaves what was there and says why.
TEST (Capture, TheFileWriterWritesWholeFilesOrSaysWhy)
{
    tztest::TemporaryFolder folder;
    TzMidiClip clip;
    clip.tempo = 90.0;
    clip.numerator = 7;
    clip.denominator = 8;
    clip.lengthInQuarters = 7.0;
    clip.notes = { { 0.0, 0.5, 1, 60, 100 }, { 0.5, 0.25, 3, 61, 1 }, { 0.5, 6.5, 1, 60, 127 } };

    const auto file = folder.folder.getChildFile ("clip.mid");
    ASSERT_TRUE (tzmidifile::write (clip, file).wasOk());

    juce::MidiFile midi;
    const auto notes = readNotes (file, midi);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    const std::vector<FileNote> expected { { 0, 480, 1, 60, 100 }, { 480, 6720, 1, 60, 127 }, { 480, 720, 3, 61, 1 } };
    EXPECT_EQ (notes, expected);

    juce::MidiMessageSequence tempos, signatures;
    midi.findAllTempoEvents (tempos);
    midi.findAllTimeSigEvents (signatures);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    EXPECT_NEAR (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 60.0 / 90.0, 1.0e-6);
    ASSERT_EQ (signatures.getNumEvents(), 1);
    int numerator = 0, denominator = 0;
    signatures.getEventPointer (0)->message.getTimeSignatureInfo (numerator, denominator);
    EXPECT_EQ (numerator, 7);
    EXPECT_EQ (denominator, 8);

    const auto folderInTheWay = folder.folder.getChildFile ("taken.mid");
    folderInTheWay.createDirectory();
    const auto refused = tzmidifile::write (clip, folderInTheWay);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("folder")) << refused.getErrorMessage();
    EXPECT_TRUE (folderInTheWay.isDirectory());
}

// "Render N bars…": a copy of the state plays from bar 1 on a thread of its own and lands in a
// whole file; the processor it was copied from neither plays nor records meanwhile. A render
// that is given up stops and writes nothing.
TEST (OfflineRender, PlaysACopyOfTheStateOnItsOwnThread)
{
    ProcessorFixture f;
    f.set ("global_transp", 14);             // every note two semitones above the default's 48
    tztest::TemporaryFolder folder;

    TzOfflineRender::Request request;
    request.state = std::shared_ptr<const juce::XmlElement> (f.processor->createStateDocument());
    request.bars = 2;
    request.numerator = 3;
    request.tempo = 100.0;
    request.target = folder.folder.getChildFile ("render.mid");

    TzOfflineRender render (request);
    render.start();
    ASSERT_TRUE (tztest::pumpUntil ([&] { return render.isDone(); }, 20000));
    ASSERT_TRUE (render.getResult().wasOk()) << render.getResult().getErrorMessage();
    EXPECT_FLOAT_EQ (render.getProgress(), 1.0f);

    juce::MidiFile midi;
    const auto notes = readNotes (request.target, midi);
    ASSERT_EQ (notes.size(), (size_t) 24);      // two bars of 3/4
    for (size_t k = 0; k < notes.size(); ++k)
    {
        EXPECT_EQ (notes[k].onTick, 240 * (long) k);
        EXPECT_EQ (notes[k].note, 50);
    }
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    EXPECT_NEAR (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 0.6, 1.0e-6);
    juce::MidiMessageSequence signatures;
    midi.findAllTimeSigEvents (signatures);
    ASSERT_EQ (signatures.getNumEvents(), 1);
    int numerator = 0, denominator = 0;
    signatures.getEventPointer (0)->message.getTimeSignatureInfo (numerator, denominator);
    EXPECT_EQ (numerator, 3);
    EXPECT_EQ (denominator, 4);
    EXPECT_FALSE (f.processor->getPlayedNotes().readLatestTake().has_value());

    request.bars = 100000;
    request.target = folder.folder.getChildFile ("never.mid");
    {
        TzOfflineRender givenUp (request);
        givenUp.start();
        ASSERT_TRUE (tztest::pumpUntil ([&] { return givenUp.getProgress() > 0.0f; }, 20000));
    }
    EXPECT_FALSE (request.target.exists());
    EXPECT_EQ (folder.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
