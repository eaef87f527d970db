/*
 * Drives the processor through a simulated host and checks the MIDI it records: step starts
 * against an independently computed grid, note numbers and velocities from parameter settings,
 * pattern switching, copying and chaining, MIDI key control, and the pairing of note-ons with
 * note-offs. Session pairs a ProcessorFixture with a TzHostSimulator bound to its processor, so a
 * test sets parameters by id, runs blocks, then inspects the host's output. compareWithGrid and
 * pairNotes reduce that output to counts and sample distances that the assertions check.
 * Randomised tests draw host behaviour from seeded generators so a failing run can be replayed.
 */
#include "support/TestHelpers.h"
#include "TzStepGrid.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <thread>

using tztest::ProcessorFixture;

namespace
{
// Fixture with a host simulator attached to its processor; the seed goes to ProcessorFixture, the
// rate to the host, and the host's third argument is 8192, the largest block size any test here
// passes.
struct Session : ProcessorFixture
{
    explicit Session (double rate = 44100.0, std::int64_t seed = 1234)
        : ProcessorFixture (seed), host (*processor, rate, 8192) {}

    // Declared as a member, so it is built after the ProcessorFixture base and can take *processor
    // in the initialiser list.
    TzHostSimulator host;
};

// Matches every note-on to an ideal step start; reports the largest distance and the counts.
struct GridCheck
{
    // Largest distance in samples between a note-on and the grid start it was matched to.
    std::int64_t worst = 0;
    // Counts of grid starts, recorded note-ons, and note-ons left without a grid start to match.
    size_t ideal = 0, played = 0, unmatched = 0;
};

// A single cursor j moves forward through the ideal starts, so note-ons are matched in order and
// each start is used at most once; with no ideal starts every note-on is counted unmatched.
GridCheck compareWithGrid (const TzHostSimulator& host, int division, double swing)
{
    const auto ideal = tzgrid::idealStepStarts (host.getBlocks(), host.getSampleRate(), division, swing);
    const auto ons = tztest::noteOns (host.getOutput());

    // Aggregate order is worst, ideal, played, unmatched.
    GridCheck check { 0, ideal.size(), ons.size(), 0 };
    size_t j = 0;
    for (const auto& on : ons)
    {
        // Moves to the next start while it is no farther away; with "<=" a tie goes to the later
        // start. Example: starts {0, 5512, 11025} and a note-on at 5513 stop j at 5512, giving a
        // distance of 1.
        while (j + 1 < ideal.size() && std::llabs (ideal[j + 1] - on.sample) <= std::llabs (ideal[j] - on.sample))
            ++j;
        if (j >= ideal.size())
        {
            ++check.unmatched;
            continue;
        }
        check.worst = std::max (check.worst, (std::int64_t) std::llabs (ideal[j] - on.sample));
        // Consumes the matched start; once j passes the last start, any later note-on lands in the
        // unmatched branch above.
        ++j;
    }
    return check;
}
} // namespace

// Across divisions, block sizes, tempos, swings and rates, the step count must equal the grid's
// and each note-on must sit within one sample of its start.
TEST (Grid, EveryStepStartsWithinOneSampleOfTheHostGrid)
{
    struct Case { int division; int block; double tempo; float swing; double rate; };
    // Block sizes such as 1, 333 and 1000 put step starts at every offset within a block,
    // including the last sample.
    const Case cases[] {
        { 5, 512, 120.0, 0.0f, 44100.0 },   { 5, 4096, 120.0, 0.0f, 44100.0 },  { 11, 4096, 120.0, 0.0f, 44100.0 },
        { 17, 8192, 120.0, 0.0f, 44100.0 }, { 0, 4096, 120.0, 0.0f, 44100.0 },  { 0, 8192, 174.0, 0.0f, 48000.0 },
        { 1, 1, 133.0, 0.0f, 44100.0 },     { 7, 333, 97.5, 0.0f, 96000.0 },    { 13, 2048, 120.0, 0.0f, 44100.0 },
        { 5, 512, 120.0, 1.0f, 44100.0 },   { 3, 4096, 140.0, 0.6f, 44100.0 },  { 0, 8192, 120.0, 1.0f, 44100.0 },
        { 16, 64, 60.0, 0.3f, 22050.0 },    { 9, 1000, 123.4, 0.0f, 44100.0 },
    };

    for (const auto& c : cases)
    {
        Session s (c.rate);
        s.set ("global_clock", (float) c.division);
        s.set ("global_swing", c.swing);
        s.host.setTempo (c.tempo);
        s.host.setPlaying (true);
        // At least 40 steps of the division, and at least 8 seconds.
        const auto& d = tzDivisionAt (c.division);
        // A bar of four beats at the tempo, scaled by d.bars, divided by d.factor and by 16; with
        // bars 1 and factor 1 at 120 bpm this is 0.5 * 4 / 16 = 0.125 s.
        const double stepSeconds = (60.0 / c.tempo) * 4.0 * d.bars / d.factor / 16.0;
        // Runs the longer of 8 s and 40 steps; 40 steps of 0.125 s need only 5 s, so 8 s (352800
        // samples at 44100) is run.
        s.host.run ((std::int64_t) (c.rate * std::max (8.0, 40.0 * stepSeconds)), c.block);

        // The grid gets the swing knob squared and scaled by 0.8, so 0.6 becomes 0.288 and 1.0
        // becomes 0.8.
        const auto check = compareWithGrid (s.host, c.division, (double) c.swing * c.swing * 0.8);
        SCOPED_TRACE (juce::String (tzDivisionAt (c.division).label) + " block " + juce::String (c.block)
                      + " swing " + juce::String (c.swing));
        EXPECT_GE (check.ideal, 40u);
        EXPECT_EQ (check.played, check.ideal) << "no step dropped or doubled";
        // On a count mismatch both lists are printed side by side, with -1 padding the shorter, to
        // locate the dropped or doubled step.
        if (check.played != check.ideal)
        {
            const auto ideal = tzgrid::idealStepStarts (s.host.getBlocks(), s.host.getSampleRate(), c.division, (double) c.swing * c.swing * 0.8);
            const auto ons = tztest::noteOns (s.host.getOutput());
            for (size_t i = 0; i < std::max (ideal.size(), ons.size()); ++i)
                std::cerr << (i < ideal.size() ? ideal[i] : -1) << " " << (i < ons.size() ? ons[i].sample : -1) << "\n";
        }
        EXPECT_EQ (check.unmatched, 0u);
        EXPECT_LE (check.worst, 1);
    }
}

// Random block sizes from 1 to 4096, a tempo from 80 to 179 chosen every 50 blocks, and a loop
// from 2.0 to 6.0; the grid is rebuilt from the host's recorded blocks so it sees the same tempo
// changes and loop jumps.
TEST (Grid, StepsFollowTempoChangesAndLoops)
{
    Session s;
    s.host.setPlaying (true);
    s.host.setLoop (2.0, 6.0);
    std::mt19937 rng (7);
    for (int k = 0; k < 400; ++k)
    {
        if (k % 50 == 0)
            s.host.setTempo (80.0 + (double) (rng() % 100));
        s.host.processBlock (1 + (int) (rng() % 4096));
    }
    const auto check = compareWithGrid (s.host, 5, 0.0);
    EXPECT_EQ (check.played, check.ideal);
    EXPECT_LE (check.worst, 1);
}

// The first note-on falls on sample 0 as note 48 on channel 1, and every velocity stays within
// MIDI's 1 to 127.
TEST (Playback, FirstStepPlaysTheCentreAtItsSampleWithDrawnVelocity)
{
    Session s;
    s.host.setPlaying (true);
    s.host.run (44100, 512);
    const auto ons = tztest::noteOns (s.host.getOutput());
    ASSERT_FALSE (ons.empty());
    EXPECT_EQ (ons.front().sample, 0);
    EXPECT_EQ (ons.front().message.getNoteNumber(), 48);
    EXPECT_EQ (ons.front().message.getChannel(), 1);
    for (const auto& on : ons)
    {
        EXPECT_GE (on.message.getVelocity(), 1);
        EXPECT_LE (on.message.getVelocity(), 127);
    }
}

TEST (Playback, PitchOctaveTransposeAndScaleCombineAndClamp)
{
    // octaveWeight picks the one knobrange parameter set to 1; expected is the note every step
    // must play.
    struct Case { float pitch, goct, transp, root, scale; int octaveWeight; int expected; };
    const Case cases[] {
        { 0, 2, 12, 0, 0, 3, 48 },       // centre, no shift
        { 12, 5, 24, 0, 0, 5, 127 },     // 60 + 36 + 12 + 24 = 132, held at 127
        { 0, 0, 0, 0, 0, 1, 0 },         // 48 - 24 - 12 - 24 = -12, held at 0
        { 1, 2, 12, 0, 1, 3, 48 },       // C major bends 49 down to 48
        { 5, 3, 14, 0, 0, 4, 79 },       // 53 + 12 + 2 + 12
    };

    for (const auto& c : cases)
    {
        Session s;
        s.set ("hexa_pitch_step0", c.pitch);
        s.set ("global_goct", c.goct);
        s.set ("global_transp", c.transp);
        s.set ("global_root", c.root);
        s.set ("global_scale", c.scale);
        // Only the knobrange numbered octaveWeight is left non-zero, so that weight alone decides
        // the octave spread.
        for (int k = 1; k <= 5; ++k)
            s.set ("hexa_knobrange" + juce::String (k), k == c.octaveWeight ? 1.0f : 0.0f);
        for (int k = 1; k <= 7; ++k)
            s.set ("hexa_step0behave" + juce::String (k), k == 1 ? 1.0f : 0.0f); // stay in the centre

        s.host.setPlaying (true);
        s.host.run (30000, 512);
        const auto ons = tztest::noteOns (s.host.getOutput());
        ASSERT_GE (ons.size(), 3u);
        // Every note-on, not just the first, must match, since the centre is held for the whole
        // run.
        for (const auto& on : ons)
            EXPECT_EQ (on.message.getNoteNumber(), c.expected) << "pitch " << c.pitch << " goct " << c.goct;
    }
}

// With prob1 at 0 no note-on may appear, yet the published step position must take more than two
// distinct values.
TEST (Playback, ProbabilityZeroSilencesButTheCursorStillMoves)
{
    Session s;
    s.set ("hexa_prob1", 0.0f);
    juce::Array<int> positions;
    s.host.setPlaying (true);
    for (int k = 0; k < 200; ++k)
    {
        s.host.processBlock (512);
        // Messages are pumped and the engine publishes before each read, so the position value
        // reflects the block just processed.
        tztest::pumpMessages (0);
        s.processor->getEngine()->publishToMessageThread();
        positions.addIfNotAlreadyThere ((int) s.processor->getStepPositionValue().getValue());
    }
    EXPECT_TRUE (tztest::noteOns (s.host.getOutput()).empty());
    EXPECT_GT (positions.size(), 2);
}

// Both velocity range ends at 0 force each note-on to velocity 1, the smallest non-zero MIDI
// velocity.
TEST (Playback, VelocityRangeAtZeroGivesTheSmallestVelocity)
{
    Session s;
    s.set ("hexa_velorange1", 0.0f);
    s.set ("hexa_velorange2", 0.0f);
    s.host.setPlaying (true);
    s.host.run (44100, 512);
    const auto ons = tztest::noteOns (s.host.getOutput());
    ASSERT_FALSE (ons.empty());
    for (const auto& on : ons)
        EXPECT_EQ (on.message.getVelocity(), 1);
}

TEST (Playback, OnlyTheNextMoveWalksTheRingAndNeverReturnsToTheCentre)
{
    Session s;
    for (int k = 1; k <= 5; ++k)
        s.set ("hexa_stepbehave" + juce::String (k), k == 1 ? 1.0f : 0.0f);
    for (int p = 0; p <= 6; ++p)
        s.set ("hexa_pitch_step" + juce::String (p), (float) p);
    s.host.setPlaying (true);
    s.host.run (44100 * 4, 512);

    const auto ons = tztest::noteOns (s.host.getOutput());
    ASSERT_GT (ons.size(), 10u);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 48);
    int outer = -1;
    for (size_t i = 1; i < ons.size(); ++i)
    {
        // Position recovered from the note, given the pitch layout set above.
        const int position = ons[i].message.getNoteNumber() - 48;
        if (position == 0)
            continue; // the centre may stay until its jump picks an outer position
        if (outer > 0)
        {
            // Consecutive outer positions must go 1, 2, ... 6 and wrap from 6 back to 1.
            EXPECT_EQ (position, outer == 6 ? 1 : outer + 1);
        }
        outer = position;
    }
    // At least one outer position must have been reached.
    EXPECT_GT (outer, 0);
}

TEST (Chainer, WalksSlotsEveryFourStepsAndPlaysEachSlotsPattern)
{
    Session s;
    // Pattern k plays note 48 + k: each pattern's centre pitch is its own number.
    for (int p = 0; p < 3; ++p)
    {
        // Selecting a pattern first makes the edits below land in that pattern; switching away
        // later stores them.
        s.set ("pattern_snapshot", (float) p);
        s.set ("hexa_pitch_step0", (float) p + 1);
        for (int k = 1; k <= 7; ++k)
            s.set ("hexa_step0behave" + juce::String (k), k == 1 ? 1.0f : 0.0f);
    }
    // Back on pattern 0 before the chainer starts, so slot order rather than the selection decides
    // what plays.
    s.set ("pattern_snapshot", 0);
    s.set ("chainer_onoff", 1);
    s.set ("chainer_size", 2);   // 3 slots
    s.set ("chainer_speed", 0);  // 4 steps a slot
    s.set ("chainer_step1", 0);
    s.set ("chainer_step2", 1);
    s.set ("chainer_step3", 2);

    s.host.setPlaying (true);
    std::vector<int> slotsSeen;
    for (int k = 0; k < 300; ++k)
    {
        s.host.processBlock (512);
        // Published before reading so the slot value reflects the block just processed.
        s.processor->getEngine()->publishToMessageThread();
        const int slot = (int) s.processor->getChainerSlotValue().getValue();
        // Records only changes of slot, giving the order slots were visited.
        if (slotsSeen.empty() || slotsSeen.back() != slot)
            slotsSeen.push_back (slot);
    }

    const auto ons = tztest::noteOns (s.host.getOutput());
    ASSERT_GE (ons.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ (ons[i].message.getNoteNumber(), 49 + (int) ((i / 4) % 3)) << "step " << i;

    ASSERT_GE (slotsSeen.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (slotsSeen[i], (int) (i % 3));

    // Turning the chainer off must reset the published slot to 0 and leave pattern 0, note 49,
    // playing.
    s.set ("chainer_onoff", 0);
    s.processor->getEngine()->publishToMessageThread();
    EXPECT_EQ ((int) s.processor->getChainerSlotValue().getValue(), 0);
    s.host.clearOutput();
    s.host.run (44100, 512);
    for (const auto& on : tztest::noteOns (s.host.getOutput()))
        EXPECT_EQ (on.message.getNoteNumber(), 49) << "off again: the selected pattern plays";
}

TEST (Patterns, SwitchingSavesTheLeftPatternAndLoadsTheChosenOne)
{
    ProcessorFixture f;
    f.set ("pattern_snapshot", 1);
    f.set ("hexa_pitch_step3", 9);
    f.set ("hexa_prob1", 0.25f);
    f.set ("pattern_snapshot", 0);

    // Pattern 0 shows its own values, not the edits made on pattern 1.
    EXPECT_EQ (f.get ("hexa_pitch_step3"), 0.0f);
    EXPECT_EQ (f.get ("hexa_prob1"), 1.0f);
    // The store keeps the normalised value: pitch 9 over a range of 12 is 0.75.
    EXPECT_DOUBLE_EQ (f.processor->getModel().getPatternStore().get (1, TzParamTable::indexOf ("hexa_pitch_step3")), (double) (9.0f / 12.0f));

    f.set ("pattern_snapshot", 1);
    EXPECT_EQ (f.get ("hexa_pitch_step3"), 9.0f);
    EXPECT_FLOAT_EQ (f.get ("hexa_prob1"), 0.25f);
    // The engine's pattern data follows the switch, while pattern 0 keeps pitch 0.
    EXPECT_EQ (f.processor->getEngine()->getUnit().getPattern (1).pitch[3].load(), 9);
    EXPECT_EQ (f.processor->getEngine()->getUnit().getPattern (0).pitch[3].load(), 0);
}

// copyOrPastePattern(0) copies the current pattern and (1) pastes it, as the calls' comments
// state; a paste after switching overwrites the newly selected pattern.
TEST (Patterns, CopyAndPasteDuplicateTheSourceAsLastLeft)
{
    ProcessorFixture f;
    f.set ("hexa_pitch_step1", 4);
    f.processor->getModel().copyOrPastePattern (0);      // copy pattern 1
    f.processor->getModel().copyOrPastePattern (1);      // paste onto itself: nothing
    EXPECT_EQ (f.get ("hexa_pitch_step1"), 4.0f);

    f.set ("pattern_snapshot", 2);            // leaving pattern 1 stores its edit
    f.processor->getModel().copyOrPastePattern (1);
    EXPECT_EQ (f.get ("hexa_pitch_step1"), 4.0f);
    // Pattern 2 was stored on leaving for pattern 3 and holds the pasted pitch 4, normalised as
    // 4/12.
    EXPECT_FLOAT_EQ ((float) f.processor->getModel().getPatternStore().get (2, TzParamTable::indexOf ("hexa_pitch_step1")), 4.0f / 12.0f);

    f.set ("pattern_snapshot", 3);
    f.processor->getModel().copyOrPastePattern (1);      // the same source onto pattern 4
    EXPECT_EQ (f.get ("hexa_pitch_step1"), 4.0f);
    // The second paste also reaches the engine's copy of pattern 4 (index 3).
    EXPECT_EQ (f.processor->getEngine()->getUnit().getPattern (3).pitch[1].load(), 4);
}

TEST (Editing, RandomiseResetAndInitialiseAll)
{
    ProcessorFixture f;
    f.set ("hexa_prob1", 0.5f);
    // Randomising with false must give whole-number pitches, at least one of them non-zero.
    f.processor->getModel().randomizeHexaPitch (false);
    int nonZero = 0;
    for (int p = 0; p <= 6; ++p)
    {
        const float v = f.get ("hexa_pitch_step" + juce::String (p));
        EXPECT_EQ (v, std::round (v));
        nonZero += v != 0.0f ? 1 : 0;
    }
    EXPECT_GT (nonZero, 0);

    // With true the pitches return to 0 while other parameters, checked through prob1, stay as
    // they were.
    f.processor->getModel().randomizeHexaPitch (true);
    for (int p = 0; p <= 6; ++p)
        EXPECT_EQ (f.get ("hexa_pitch_step" + juce::String (p)), 0.0f);
    EXPECT_FLOAT_EQ (f.get ("hexa_prob1"), 0.5f) << "reset touches the pitches only";

    f.set ("chainer_size", 9);
    f.set ("global_clock", 2);
    // Every parameter in the table must return to its default, including the non-default chainer
    // size and clock set just before.
    f.processor->getModel().initializeAllParameters();
    const auto& table = f.processor->getModel().getParamTable();
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        EXPECT_EQ (f.get (table.getId (i)), table.getDefault (i)) << table.getId (i);
}

TEST (MidiKeyControl, NotesSelectPatternsAndTransposeOnTheMessageThread)
{
    struct Case { int note; const char* id; float expected; };
    // Notes 36 to 47 pick pattern note - 36 (40 gives 4, 47 gives 11) and 60 to 84 set transpose
    // to note - 60; 59, 85 and 48 fall outside both ranges and must leave the fresh session's
    // values.
    const Case cases[] { { 40, "pattern_snapshot", 4 }, { 36, "pattern_snapshot", 0 }, { 47, "pattern_snapshot", 11 },
                         { 72, "global_transp", 12 }, { 60, "global_transp", 0 }, { 84, "global_transp", 24 },
                         { 59, "global_transp", 12 }, { 85, "global_transp", 12 }, { 48, "pattern_snapshot", 0 } };

    for (const auto& c : cases)
    {
        Session s;
        s.set ("midiinput_input", 1);
        juce::MidiBuffer in;
        // Sent on channel 5 at sample offset 17 within the block.
        in.addEvent (juce::MidiMessage::noteOn (5, c.note, 0.8f), 17);
        s.host.processBlock (512, in);
        // A loaded machine may hold the message thread's timer back; a note that changes nothing
        // has 30 ms to show that it does not.
        tztest::pumpUntil ([&] { return s.get (c.id) == c.expected; }, 2000);
        tztest::pumpMessages (30);
        EXPECT_EQ (s.get (c.id), c.expected) << "note " << c.note;
    }
}

// Key control is off by default; once on, the event at the later sample wins whatever order the
// events were added in, and a velocity-0 note-on is ignored.
TEST (MidiKeyControl, OrderOffSwitchAndVelocityZero)
{
    Session s;
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 40, 0.8f), 1);
    s.host.processBlock (256, in);
    tztest::pumpMessages (30);
    EXPECT_EQ (s.get ("pattern_snapshot"), 0.0f) << "key control off";

    s.set ("midiinput_input", 1);
    in.clear();
    in.addEvent (juce::MidiMessage::noteOn (1, 43, 0.8f), 100);
    in.addEvent (juce::MidiMessage::noteOn (1, 38, 0.8f), 10);
    in.addEvent (juce::MidiMessage::noteOn (1, 39, (juce::uint8) 0), 200);
    s.host.processBlock (256, in);
    tztest::pumpMessages (30);
    // Note 43 at sample 100 beats note 38 at sample 10, giving pattern 43 - 36 = 7; note 39 at
    // sample 200 has velocity 0, otherwise pattern 3 would win.
    EXPECT_EQ (s.get ("pattern_snapshot"), 7.0f) << "the later note wins; velocity 0 is no note";
}

// A message thread held up while presses came (a loaded host, a render faster than real time)
// catches up in one turn: each control lands where its last press put it, and the host hears of
// it once rather than of every press in between.
TEST (MidiKeyControl, BacklogOfPressesSetsEachControlOnceToItsLastPress)
{
    struct ChangeCounter : juce::AudioProcessorListener
    {
        // Counts host notifications per parameter index.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override   { ++changes[index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override         {}
        std::map<int, int> changes;
    };

    Session s;
    s.set ("midiinput_input", 1);

    // Blocks on a thread of their own, as a host's audio thread: nothing is carried out meanwhile.
    constexpr int blocks = 160;
    // All 160 blocks run and the thread is joined before the message thread does anything, so
    // every press waits in the backlog.
    std::thread audio ([&s]
    {
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer in;
            // Per block: a pattern key, note 20 outside both key ranges, and a transpose key, each
            // stepping with b.
            in.addEvent (juce::MidiMessage::noteOn (1, 36 + b % 12, 0.8f), 1);
            in.addEvent (juce::MidiMessage::noteOn (1, 20, 0.8f), 2);
            in.addEvent (juce::MidiMessage::noteOn (1, 60 + b % 25, 0.8f), 3);
            s.host.processBlock (256, in);
        }
    });
    audio.join();

    ChangeCounter counter;
    s.processor->addListener (&counter);
    // The backlog is applied while the counter listens, so its counts cover only this catch-up.
    s.processor->carryOutDeferredWork();
    s.processor->removeListener (&counter);

    // The last block has b = 159: 159 % 12 = 3 selects pattern 3 and 159 % 25 = 9 sets transpose
    // 9.
    EXPECT_EQ (s.get ("pattern_snapshot"), (float) ((blocks - 1) % 12));
    EXPECT_EQ (s.get ("global_transp"), (float) ((blocks - 1) % 25));
    // Each control must be reported to the host exactly once, not once per press.
    for (const auto* id : { "pattern_snapshot", "global_transp" })
        EXPECT_EQ (counter.changes[s.processor->getModel().getParameterState().getParameter (id)->getParameterIndex()], 1) << id;
}

// With carrying forward on, one block with a position lets playback continue for 2 s after the
// host stops sending one, expected to give 15 to 17 notes; a plain session plays only the note
// from that first block.
TEST (Lv2Transport, CarriesTheLastPositionForwardWhenTheHostSendsNone)
{
    Session s;
    s.processor->getEngine()->setCarriesPositionForward (true);
    s.host.setPlaying (true);
    s.host.processBlock (512);
    s.host.setProvidesPosition (false);
    s.host.run (44100 * 2, 512);
    const auto ons = tztest::noteOns (s.host.getOutput());
    EXPECT_GE (ons.size(), 15u);
    EXPECT_LE (ons.size(), 17u);

    Session plain;
    plain.host.setPlaying (true);
    plain.host.processBlock (512);
    plain.host.setProvidesPosition (false);
    plain.host.run (44100 * 2, 512);
    EXPECT_EQ (tztest::noteOns (plain.host.getOutput()).size(), 1u) << "other formats: no position, no playing";
}

// Random host behaviour; every run has its own fixed seed so a failure can be replayed.
TEST (PlaybackProperties, NoNoteOnWhileMutedNothingHangsAfterStopEveryNoteEnds)
{
    // Each of 12 seeds gives its own Session seed and host behaviour, named in the trace for
    // replay.
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        Session s (44100.0, seed);
        std::mt19937 rng (seed);
        // True with the given percent chance, drawn from the seeded rng.
        auto chance = [&] (int percent) { return (int) (rng() % 100) < percent; };

        // Every position its own note, so a note-off can only end the note it belongs to.
        for (int p = 0; p <= 6; ++p)
            s.set ("hexa_pitch_step" + juce::String (p), (float) p * 2);

        bool muted = false;
        // 600 blocks of random transport, tempo, loop, ppq (including negative positions down to
        // -4) and parameter changes, with block sizes from 1 to 4096.
        for (int k = 0; k < 600; ++k)
        {
            if (chance (4))  s.host.setPlaying (! s.host.isPlaying());
            if (chance (3))  s.host.setPpq ((double) (rng() % 64) - 4.0);
            if (chance (3))  s.host.setTempo (40.0 + rng() % 200);
            if (chance (2))  s.host.setLoop ((double) (rng() % 8), 8.0 + rng() % 8);
            // The mute flag is changed before the block is processed, so it governs the block
            // checked below.
            if (chance (3))  { muted = ! muted; s.set ("midi_mute", muted ? 1.0f : 0.0f); }
            if (chance (2))  s.set ("seqtype", (float) (rng() % 5));
            if (chance (3))  s.set ("pattern_snapshot", (float) (rng() % 12));
            if (chance (2))  s.set ("chainer_onoff", (float) (rng() % 2));
            if (chance (2))  s.set ("chainer_speed", (float) (rng() % 3));
            if (chance (2))  s.set ("global_clock", (float) (rng() % 18));
            if (chance (3))  s.set ("hexa_gaterange1", (float) (rng() % 101) / 100.0f);
            if (chance (3))  s.set ("hexa_gaterange2", (float) (rng() % 101) / 100.0f);
            if (chance (3))  s.set ("hexa_prob1", (float) (rng() % 101) / 100.0f);
            if (chance (2))  s.set ("global_swing", (float) (rng() % 101) / 100.0f);

            const auto before = s.host.getOutput().size();
            s.host.processBlock (1 + (int) (rng() % 4096));
            const auto& out = s.host.getOutput();
            // Only the events added by this block are checked, and only while muted.
            for (size_t i = before; muted && i < out.size(); ++i)
            {
                ASSERT_FALSE (tztest::isNoteOn (out[i].message)) << "block " << k;
            }
        }

        // While playing, every note that was turned on gets its note-off.
        s.set ("midi_mute", 0.0f);
        s.host.setPlaying (true);
        s.host.clearLoop();
        s.host.run (44100 * 2, 512);
        s.host.setPlaying (false);
        s.host.run (1024, 512);
        EXPECT_EQ (tztest::countSounding (s.host.getOutput()), 0);
    }
}

TEST (Patterns, NormalisedWritesLandEvenRightAfterTheHostChangedTheParameter)
{
    // The host moves a value and, before the tree has caught up, a pattern switch or paste writes
    // the value the tree still holds: the parameter must follow the write all the same.
    ProcessorFixture f;
    // The host writes the parameter, so the tree and the model may not yet agree when the
    // normalised write follows.
    auto* pitch = f.processor->getModel().getParameterState().getParameter ("hexa_pitch_step2");
    pitch->setValueNotifyingHost (pitch->convertTo0to1 (7.0f));
    EXPECT_EQ (f.get ("hexa_pitch_step2"), 7.0f);

    // Parameter index 3, which the assertions expect to be hexa_pitch_step2, written as normalised
    // 0.
    f.processor->getModel().setParameterNormalised (3, 0.0f);
    EXPECT_EQ (f.get ("hexa_pitch_step2"), 0.0f);
    EXPECT_EQ (f.processor->getEngine()->getUnit().getPattern (0).pitch[2].load(), 0);
}

namespace
{
struct HeardNote
{
    // Sample positions of the note-on and its matching note-off.
    std::int64_t on = 0, off = 0;
    int note = 0;
};

// Pairs every note-on with the next note-off of its note; `strays` counts note-offs of notes
// that were not sounding and note-ons of notes that already were.
struct Pairing
{
    // One entry per completed on/off pair, in the order the note-offs arrived.
    std::vector<HeardNote> notes;
    int strays = 0;
    // Pairs whose note-off sample is not after the note-on.
    int endedBeforeStarting = 0;
};

// Walks the events in output order with one slot per MIDI note holding its note-on sample, -1
// meaning silent; the channel is ignored.
Pairing pairNotes (const std::vector<TzHostSimulator::TimedMessage>& events)
{
    Pairing p;
    std::int64_t onAt[128];
    std::fill (std::begin (onAt), std::end (onAt), (std::int64_t) -1);

    for (const auto& e : events)
    {
        const int note = e.message.getNoteNumber();
        if (tztest::isNoteOn (e.message))
        {
            // A second note-on of a sounding note counts as a stray and restarts the note from the
            // new sample, leaving the earlier start unpaired.
            if (onAt[note] >= 0)
                ++p.strays;
            onAt[note] = e.sample;
        }
        else if (tztest::isNoteOff (e.message))
        {
            if (onAt[note] < 0)
            {
                ++p.strays;
                continue;
            }
            // The pair is still recorded, so the count and the notes both reflect it.
            if (e.sample <= onAt[note])
                ++p.endedBeforeStarting;
            p.notes.push_back ({ onAt[note], e.sample, note });
            onAt[note] = -1;
        }
    }
    return p;
}
} // namespace

// The gate set is the gate heard, whatever the host's block size: a note ends on the sample its
// gate ends on, in whatever block that falls, the block of its note-on included.
TEST (Gates, HeardLengthIsTheSetLengthAtEveryBlockSize)
{
    struct Case { int division; double tempo; float gate; float swing; double rate; };
    // Each case's gate applies to both gate range ends, so every note has the same length.
    const Case cases[] {
        { 0, 180.0, 0.05f, 0.0f, 44100.0 },     // "1/32T": 61.25 samples
        { 5, 120.0, 0.01f, 0.0f, 44100.0 },     // the shortest gate
        { 5, 120.0, 0.5f, 0.0f, 48000.0 },
        { 11, 140.0, 0.995f, 0.0f, 44100.0 },   // the longest gate, over many blocks
        { 3, 97.0, 0.15f, 1.0f, 96000.0 },      // swing moves notes, not their lengths
        { 7, 133.0, 0.37f, 0.0f, 44100.0 },     // dotted
    };
    // Sizes of 1, 3 and 511 put gate ends inside blocks and in the block of the note-on itself.
    const int blockSizes[] { 1, 3, 64, 511, 2048, 4096 };

    for (const auto& c : cases)
    {
        const auto& d = tzDivisionAt (c.division);
        // Samples per step: rate times a bar of four beats times d.bars, divided by 16 and by
        // d.factor.
        const double stepSamples = c.rate * (60.0 / c.tempo) * 4.0 * d.bars * 0.0625 / d.factor;
        // For the first case's 61.25-sample step a 0.05 gate expects 3.0625 samples.
        const double expected = (double) c.gate * stepSamples;

        for (const int block : blockSizes)
        {
            SCOPED_TRACE (juce::String (d.label) + " gate " + juce::String (c.gate) + " block " + juce::String (block));
            Session s (c.rate);
            s.set ("global_clock", (float) c.division);
            s.set ("global_swing", c.swing);
            s.set ("hexa_gaterange1", c.gate);
            s.set ("hexa_gaterange2", c.gate);
            s.host.setTempo (c.tempo);
            s.host.setPlaying (true);
            // 12.5 steps of run time leave at least 12 complete notes.
            s.host.run ((std::int64_t) (stepSamples * 12.5), block);

            const auto p = pairNotes (s.host.getOutput());
            EXPECT_EQ (p.strays, 0);
            EXPECT_EQ (p.endedBeforeStarting, 0);
            ASSERT_GE (p.notes.size(), 12u);
            for (const auto& n : p.notes)
            {
                const auto heard = (double) (n.off - n.on);
                // A note may be rounded up by at most one sample but never shorter than its gate:
                // 3.0625 allows 4 samples but not 3.
                EXPECT_GE (heard, expected - 1.0e-6) << "note at " << n.on;
                EXPECT_LE (heard, expected + 1.0) << "note at " << n.on;
            }
        }
    }
}

// Swung odd steps with long gates overlap the next even step; with one pitch throughout, each
// note must end before the next one starts, on the same sample, and nothing else may be cut.
TEST (Gates, ANoteOfTheSamePitchEndsRightBeforeTheNextNoteOn)
{
    for (const int block : { 1, 100, 4096 })
    {
        SCOPED_TRACE ("block " + std::to_string (block));
        Session s;
        s.set ("global_swing", 1.0f);
        s.set ("hexa_gaterange1", 0.9f);
        s.set ("hexa_gaterange2", 0.9f);
        s.host.setPlaying (true);
        s.host.run (44100 * 2, block);

        const auto& out = s.host.getOutput();
        const auto p = pairNotes (out);
        EXPECT_EQ (p.strays, 0) << "every note-off before the next note-on of its pitch";
        EXPECT_EQ (p.endedBeforeStarting, 0);
        ASSERT_GE (p.notes.size(), 14u);

        int cut = 0;
        for (size_t k = 0; k + 1 < p.notes.size(); ++k)
        {
            // The full gate is 0.9 of 5512.5 samples, 4961.25, rounded up to 4962.
            const auto full = (std::int64_t) std::ceil (0.9f * 5512.5);
            // A note ending on the very sample the next one starts counts as cut; every other note
            // must keep its full gate within one sample.
            if (p.notes[k].off == p.notes[k + 1].on)
                ++cut;
            else
                EXPECT_NEAR ((double) (p.notes[k].off - p.notes[k].on), (double) full, 1.0);
        }
        // At least half the notes less one must have given way to the next note-on.
        EXPECT_GE (cut, (int) p.notes.size() / 2 - 1) << "every swung note gives way to the next";
    }
}

// Mute, seqtype changes (a restart) and the notes' own gate ends, in any order and at any block
// size: every note-off belongs to a sounding note, so a note the engine ended never gets a
// second note-off at its gate end, and a note started while muted none at all.
TEST (Gates, EveryNoteOffEndsASoundingNoteThroughMuteAndRestarts)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        Session s (44100.0, seed);
        std::mt19937 rng (seed);
        // Swing from 0 to 0.99 per seed, with gates between 0.2 and 0.995 so notes run over many
        // blocks.
        s.set ("global_swing", (float) (rng() % 100) / 100.0f);
        s.set ("hexa_gaterange1", 0.2f);
        s.set ("hexa_gaterange2", 0.995f);
        for (int p = 0; p <= 6; ++p)
            s.set ("hexa_pitch_step" + juce::String (p), (float) p * 2);
        s.host.setPlaying (true);

        bool muted = false;
        int mutesWhileSounding = 0;
        for (int k = 0; k < 300; ++k)
        {
            if (rng() % 8 == 0)
            {
                muted = ! muted;
                // Counts mutes taken while a note sounds, the case where the engine must end notes
                // itself.
                mutesWhileSounding += muted && tztest::countSounding (s.host.getOutput()) > 0 ? 1 : 0;
                s.set ("midi_mute", muted ? 1.0f : 0.0f);
            }
            // About one block in 50 changes seqtype, restarting the sequence.
            if (rng() % 50 == 0)
                s.set ("seqtype", (float) (rng() % 5));
            s.host.processBlock (1 + (int) (rng() % 2048));
        }

        const auto p = pairNotes (s.host.getOutput());
        EXPECT_EQ (p.strays, 0);
        EXPECT_EQ (p.endedBeforeStarting, 0);
        // The run must have muted a sounding note at least once, or the check above proves little.
        EXPECT_GT (mutesWhileSounding, 0);
    }
}
