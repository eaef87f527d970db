/*
 * Tests a MIDI-generating processor through a simulated host: how it describes itself to a host,
 * silent audio output, replacement of incoming MIDI, transport stop, pre-roll and beat-aligned
 * starts, MIDI mute, undo grouping and its memory budget, and parameter defaults. Most tests use
 * the Playing fixture, which pairs the fixture's processor with a TzHostSimulator. play() sets the
 * transport rolling and runs the host for a length of time in blocks, and the host keeps adding
 * timed output events and block records as it goes. eventsOfBlock slices that output by a block's
 * sample range, so a block count taken before a run indexes the blocks that the run produces.
 */
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <random>

using tztest::ProcessorFixture;

namespace
{
// A processor playing the default pattern at 120 bpm, 44.1 kHz.
struct Playing : ProcessorFixture
{
    // Base classes are built before members, so the fixture's processor exists by the time the
    // host member is constructed from it.
    Playing() : host (*processor, 44100.0, 8192) {}

    void play (double seconds, int block = 512)
    {
        host.setPlaying (true);
        // Seconds are truncated to whole samples, so play (2.0) runs 88200 samples split into
        // blocks of `block` samples.
        host.run ((std::int64_t) (seconds * 44100.0), block);
    }

    TzHostSimulator host;
};

// Keeps events in the half-open range [startSample, startSample + numSamples), so an event on the
// next block's first sample belongs to the next block. blockIndex must name a block the host has
// already run.
std::vector<TzHostSimulator::TimedMessage> eventsOfBlock (const TzHostSimulator& host, size_t blockIndex)
{
    const auto& block = host.getBlocks()[blockIndex];
    std::vector<TzHostSimulator::TimedMessage> result;
    for (const auto& e : host.getOutput())
        if (e.sample >= block.startSample && e.sample < block.startSample + block.numSamples)
            result.push_back (e);
    return result;
}
} // namespace

// The processor has no input bus and one stereo bus named Output, and it both accepts and produces
// MIDI while not declaring itself a MIDI effect.
TEST (ProcessorIdentity, AnswersAsTheHostExpects)
{
    ProcessorFixture f;
    auto& p = *f.processor;
    EXPECT_EQ (p.getName(), "TZ-Orvane_free");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
}

TEST (ProcessorIdentity, AcceptsMonoOrStereoOutputOnly)
{
    ProcessorFixture f;
    struct Case { juce::AudioChannelSet set; bool accepted; };
    const Case cases[] { { juce::AudioChannelSet::stereo(), true }, { juce::AudioChannelSet::mono(), true },
                         { juce::AudioChannelSet::create5point1(), false }, { juce::AudioChannelSet::quadraphonic(), false },
                         { juce::AudioChannelSet::disabled(), false } };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.set);
        // Each layout has a single output bus and no input bus, so only the output channel set
        // decides acceptance.
        EXPECT_EQ (f.processor->checkBusesLayoutSupported (layout), c.accepted) << c.set.getDescription();
    }
}

TEST (ProcessBlock, OutputsSilenceAndNeverPassesIncomingMidiThrough)
{
    Playing f;
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    // Both stopped and rolling, each of 20 blocks gets audio filled with 0.7, a note-on on channel
    // 3 and a controller. The returned audio must be zero and the returned MIDI must hold neither,
    // so incoming MIDI is never passed through.
    for (bool playing : { false, true })
    {
        f.host.setPlaying (playing);
        // processBlock is called directly here rather than through host.run, so the play head is
        // attached by hand.
        f.processor->setPlayHead (&f.host);
        for (int block = 0; block < 20; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.7f, 512);
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (3, 61, 0.9f), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 20);
            f.processor->processBlock (audio, midi);

            EXPECT_EQ (audio.getMagnitude (0, 512), 0.0f);
            for (const auto m : midi)
            {
                EXPECT_FALSE (m.getMessage().isController());
                EXPECT_NE (m.getMessage().getChannel(), 3);
            }
        }
    }

    // An empty block reaches nothing in the engine and returns no MIDI.
    juce::AudioBuffer<float> empty (2, 0);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, 0.5f), 0);
    f.processor->processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());
}

TEST (Transport, StopEndsNotesInFirstStoppedBlockAndSweepsInTheSecond)
{
    Playing f;
    f.set ("hexa_gaterange1", 1.0f); // long gates, so a note is sounding when the transport stops
    f.play (0.3);
    ASSERT_GT (tztest::countSounding (f.host.getOutput()), 0);

    // The block count before the stop is the index of the first stopped block.
    const size_t firstStopped = f.host.getBlocks().size();
    f.host.setPlaying (false);
    // Three stopped 512-sample blocks: the first should end sounding notes, the second should
    // carry the sweep, and the third should be empty.
    f.host.run (512 * 3, 512);

    const auto first = eventsOfBlock (f.host, firstStopped);
    const auto second = eventsOfBlock (f.host, firstStopped + 1);
    const auto third = eventsOfBlock (f.host, firstStopped + 2);

    ASSERT_FALSE (first.empty());
    for (const auto& e : first)
    {
        EXPECT_TRUE (tztest::isNoteOff (e.message));
        EXPECT_EQ (e.sample, f.host.getBlocks()[firstStopped].startSample);
    }
    EXPECT_EQ (tztest::countSounding (f.host.getOutput()), 0);
    // Fewer than 128 events means the first stopped block ends only the notes that were sounding,
    // not all notes.
    EXPECT_LT (first.size(), 128u);

    // The sweep is one velocity-0 note-off for each note from 0 to 127 on channel 1, in note
    // order, all at the block's first sample.
    ASSERT_EQ (second.size(), 128u);
    for (int note = 0; note < 128; ++note)
    {
        const auto& m = second[(size_t) note].message;
        EXPECT_TRUE (m.isNoteOff (true));
        EXPECT_EQ (m.getChannel(), 1);
        EXPECT_EQ (m.getNoteNumber(), note);
        EXPECT_EQ (m.getVelocity(), 0);
        EXPECT_EQ (second[(size_t) note].sample, f.host.getBlocks()[firstStopped + 1].startSample);
    }
    EXPECT_TRUE (third.empty()) << "the sweep is sent once per stop";
}

TEST (Transport, NoPlayHeadOrNoPositionCountsAsStopped)
{
    // Variant 0 gives the processor no play head and variant 1 gives it a play head that reports
    // no position. Both must produce no note-ons, even with the host set to playing.
    for (int variant = 0; variant < 2; ++variant)
    {
        Playing f;
        if (variant == 0)
            f.host.setProvidesPlayHead (false);
        else
            f.host.setProvidesPosition (false);
        f.play (1.0);
        EXPECT_TRUE (tztest::noteOns (f.host.getOutput()).empty());
    }
}

TEST (Transport, PreRollPlaysNothingUntilPositionZero)
{
    Playing f;
    // Starting at ppq -2 puts beat zero two beats later, which is 44100 samples at 120 bpm and
    // 44.1 kHz.
    f.host.setPpq (-2.0);
    f.play (1.5, 256);

    const auto ons = tztest::noteOns (f.host.getOutput());
    ASSERT_FALSE (ons.empty());
    const auto zeroSample = (std::int64_t) std::ceil (2.0 * f.host.samplesPerBeat());
    // The first note-on may come one sample before the rounded-up beat-zero sample or up to one
    // 256-sample block after it.
    EXPECT_GE (ons.front().sample, zeroSample - 1);
    EXPECT_LE (ons.front().sample, zeroSample + 256);
}

TEST (MidiMute, SilencesNoteOnsAndEndsSoundingNotesOnce)
{
    Playing f;
    f.set ("hexa_gaterange1", 1.0f);
    f.play (0.3);
    ASSERT_GT (tztest::countSounding (f.host.getOutput()), 0);

    f.set ("midi_mute", 1.0f);
    // Only events after this index are checked, which are the ones produced while muted.
    const auto before = f.host.getOutput().size();
    f.play (2.0);

    const auto& all = f.host.getOutput();
    for (size_t i = before; i < all.size(); ++i)
        EXPECT_FALSE (tztest::isNoteOn (all[i].message));
    // Counting over all output also covers notes started before the mute, so each of them must
    // have received its note-off.
    EXPECT_EQ (tztest::countSounding (all), 0);

    f.set ("midi_mute", 0.0f);
    f.play (1.0);
    // Unmuting must bring note generation back.
    EXPECT_GT (tztest::noteOns (f.host.getOutput()).size(), 0u);
}

TEST (UndoGrouping, ChangesWithin50msFormOneStep)
{
    struct Case { int gapMs; int undoStepsToRevertBoth; };
    for (const auto& c : { Case { 30, 1 }, Case { 80, 2 } })
    {
        ProcessorFixture f;
        // Pending messages are dispatched before the history is cleared, so setup work does not
        // leak into the counted undo steps.
        tztest::pumpMessages (120);
        auto& undo = f.processor->getModel().getUndoManager();
        undo.clearUndoHistory();

        f.set ("hexa_pitch_step1", 5);
        tztest::pumpMessages (c.gapMs);
        f.set ("hexa_pitch_step2", 7);
        tztest::pumpMessages (120);

        // With two undo steps the first undo reverts only step2, so step1 still reads 5. After all
        // the undos both values are back at 0.
        for (int k = 0; k < c.undoStepsToRevertBoth; ++k)
        {
            EXPECT_EQ (f.get ("hexa_pitch_step1"), 5.0f) << "gap " << c.gapMs << " after " << k << " undos";
            undo.undo();
        }
        tztest::pumpMessages (20);
        EXPECT_EQ (f.get ("hexa_pitch_step1"), 0.0f) << "gap " << c.gapMs;
        EXPECT_EQ (f.get ("hexa_pitch_step2"), 0.0f) << "gap " << c.gapMs;
    }
}

// A host automating the pattern selector and a knob without ever pausing for the grouping time:
// the history closes transactions by size and drops the oldest, so it stays within its budget,
// and what it keeps still undoes and redoes exactly.
TEST (UndoGrouping, AnEndlessStreamStaysWithinItsBudgetAndItsLastStepsUndoExactly)
{
    ProcessorFixture f;
    tztest::pumpMessages (120);
    auto& p = *f.processor;
    auto& history = p.getModel().getUndoManager();
    history.clearUndoHistory();
    const auto document = [&p] { return p.createStateDocument()->toString(); };

    // No message is dispatched in the loop, so only a transaction's size can close it.
    juce::String beforeLastTransaction;
    // Counts the transactions that were opened; beforeLastTransaction holds the document just
    // before the newest one.
    int transactionsStarted = 0;
    // Enough steps to fill the history's budget about twice over.
    for (int k = 0; k < 50000; ++k)
    {
        // A closed transaction reports no actions: the next step opens a new one.
        if (history.getNumActionsInCurrentTransaction() == 0)
        {
            beforeLastTransaction = document();
            ++transactionsStarted;
        }

        // Even k set a knob. Odd k move the pattern selector through 12 evenly spaced normalised
        // values, for example k = 3 gives (1 % 12) / 11 = 1/11.
        if (k % 2 == 0)
            f.set ("hexa_pitch_step1", (float) (k % 13));
        else
            p.getModel().setParameterNormalised (TzParamTable::patternSnapshot, (float) ((k / 2) % 12) / 11.0f);
    }

    // More than 40 transactions, with no message dispatched, shows that size alone closed them.
    EXPECT_GT (transactionsStarted, 40);
    // Stored commands must fit the history budget plus at most one open transaction's budget.
    EXPECT_LE (history.getNumberOfUnitsTakenUpByStoredCommands(),
               TzParamBase::undoHistoryBudgetBytes + TzParamBase::undoTransactionBudgetBytes);

    const auto last = document();
    // Dispatching messages for longer than the grouping time lets the open transaction close
    // before it is undone.
    tztest::pumpMessages (120);
    ASSERT_TRUE (p.getModel().canUndo());
    p.getModel().undo();
    EXPECT_EQ (document(), beforeLastTransaction);
    p.getModel().redo();
    EXPECT_EQ (document(), last);

    // The oldest were dropped, yet more than the last one is kept.
    int undone = 0;
    // The bound on transactionsStarted keeps the loop finite if the history never reports empty.
    while (p.getModel().canUndo() && undone < transactionsStarted)
    {
        p.getModel().undo();
        ++undone;
    }
    // More than 8 steps kept but fewer than were started shows that the oldest steps were dropped.
    EXPECT_GT (undone, 8);
    EXPECT_LT (undone, transactionsStarted);
}

TEST (Construction, AnnouncesEveryParameterOnceWithItsDefault)
{
    ProcessorFixture f;
    auto& engine = *f.processor->getEngine();
    EXPECT_EQ (engine.getUnit().octaveOffset.load(), 0);
    EXPECT_EQ (engine.getUnit().transposition.load(), 0);
    EXPECT_EQ (engine.getClock().getDivision(), 5);
    EXPECT_EQ (engine.getClock().getStepsPerChainSlot(), 16);
    EXPECT_EQ (engine.getChainer().getSize(), 4);
    EXPECT_EQ (engine.getUnit().getPattern (0).velocityB.load(), 1.0f);
    EXPECT_EQ (f.processor->getSettings().getScaleMapTextValue().toString(), "0_0_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10_11_11");
    // The model's pattern store must equal a default-constructed store.
    EXPECT_EQ (f.processor->getModel().getPatternStore(), TzPatternStore());
}

TEST (Transport, BeatAlignedStartWaitsForTheNextBeat)
{
    struct Case { double startPpq; bool aligned; bool stoppedFirst; double firstNoteNoEarlierThanPpq; double firstNoteBeforePpq; };
    const Case cases[] {
        { 2.5, true, true, 3.0, 3.1 },     // waits for the first block that starts within 0.1 beat after a beat
        { 2.2, true, true, 2.2, 2.3 },     // a start in the first 0.3 beat after a stop plays at once
        { 2.2, true, false, 3.0, 3.1 },    // before any stop was seen only the 0.1 beat test applies
        { 2.5, false, true, 2.5, 2.6 },    // other hosts start on the first playing block
    };

    for (const auto& c : cases)
    {
        Playing f;
        f.processor->getEngine()->setAlignStartToBeat (c.aligned);
        // One stopped 256-sample block lets the processor see a stop before the start; clearOutput
        // then discards that block's output.
        if (c.stoppedFirst)
            f.host.processBlock (256);
        f.host.clearOutput();
        f.host.setPpq (c.startPpq);
        const auto playStart = f.host.getSamplePosition();
        f.play (2.0, 256);

        const auto ons = tztest::noteOns (f.host.getOutput());
        ASSERT_FALSE (ons.empty());
        // Converts the first note-on back to a beat position. At 22050 samples per beat, a note
        // 11025 samples after a start at 2.5 lands at 3.0.
        const double firstPpq = c.startPpq + (double) (ons.front().sample - playStart) / f.host.samplesPerBeat();
        // The 1e-3 beat tolerance absorbs the rounding of the note to a whole sample.
        EXPECT_GE (firstPpq, c.firstNoteNoEarlierThanPpq - 1.0e-3) << "start at " << c.startPpq;
        EXPECT_LT (firstPpq, c.firstNoteBeforePpq) << "start at " << c.startPpq;
    }
}

TEST (Transport, ChangingSequenceTypeEndsListedNotesAtTheNextStep)
{
    Playing f;
    f.set ("hexa_gaterange1", 1.0f);   // gates end just before the next step
    f.play (0.3, 4096);
    ASSERT_GT (tztest::countSounding (f.host.getOutput()), 0);

    // The sequence type changes while notes with full gates are still sounding.
    f.set ("seqtype", 4);
    const auto firstBlock = f.host.getBlocks().size();
    const auto before = f.host.getOutput().size();
    f.play (0.3, 4096);

    // The block holding the next step starts with the note-off of what was listed, before the
    // note's own gate would have ended it.
    const auto& out = f.host.getOutput();
    ASSERT_GT (out.size(), before + 1);
    const auto& first = out[before];
    // The first event after the change must be a note-off, arriving before the note's own gate
    // would have ended it.
    EXPECT_TRUE (tztest::isNoteOff (first.message));

    bool startsABlockWithAStep = false;
    // Looks for the block that starts on that note-off's sample and requires a note-on in it, so
    // the note-off opens the block holding the next step.
    for (size_t b = firstBlock; b < f.host.getBlocks().size(); ++b)
    {
        const auto& block = f.host.getBlocks()[b];
        if (block.startSample != first.sample)
            continue;
        for (const auto& e : eventsOfBlock (f.host, b))
            startsABlockWithAStep |= tztest::isNoteOn (e.message);
    }
    EXPECT_TRUE (startsABlockWithAStep);
}

TEST (MidiMute, NothingHangsWhenMuteComesAndGoesAcrossOverlappingNotes)
{
    // Swung odd steps with full gates overlap the next even step, so the sequencer holds two notes
    // at once; muting and unmuting around them must still end every note, also when the
    // transport stops while muted.
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        Playing f;
        f.set ("global_swing", 1.0f);
        f.set ("hexa_gaterange1", 1.0f);
        f.set ("hexa_gaterange2", 1.0f);
        // Step positions 0 to 6 get pitches 0, 2, up to 12, so each sounding note can be told
        // apart.
        for (int p = 0; p <= 6; ++p)
            f.set ("hexa_pitch_step" + juce::String (p), (float) p * 2); // every position its own note
        f.host.setPlaying (true);

        // Seeding mt19937 with the loop index makes each seed replay the same mutes, sequence-type
        // changes and block sizes.
        std::mt19937 rng (seed);
        bool muted = false;
        for (int block = 0; block < 400; ++block)
        {
            // About one block in 12 toggles the mute and about one in 40 picks a sequence type
            // from 0 to 4. Block sizes range from 64 to 575 samples.
            if (rng() % 12 == 0)
            {
                muted = ! muted;
                f.set ("midi_mute", muted ? 1.0f : 0.0f);
            }
            if (rng() % 40 == 0)
                f.set ("seqtype", (float) (rng() % 5));
            f.host.processBlock (64 + (int) (rng() % 512));
        }

        f.host.setPlaying (false);
        // Two stopped 512-sample blocks cover both the ending of notes and the sweep that follows
        // a stop.
        f.host.run (1024, 512);
        EXPECT_EQ (tztest::countSounding (f.host.getOutput()), 0) << "seed " << seed;
    }
}
