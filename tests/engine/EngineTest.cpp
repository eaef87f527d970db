/*
 * Tests the step clock against fixed expectations and against a sample-by-sample reference walk,
 * then tests the pattern chainer, the engine's parameter mapping and the single-producer queue.
 * Most clock tests use stepStartsFromReset: it resets a clock, gives it one block long enough for
 * every step asked for, and collects the sample offset where each step starts. The randomised
 * tests give two clocks, or a clock and the block grid, the same positions, tempos and block
 * sizes, and require identical answers. Fixed seeds make any failure repeat exactly.
 */
#include "Engine/ClockMath.h"
#include "Engine/SpscQueue.h"
#include "Engine/TzOrvane_MainEngine.h"
#include "Engine/TzPatternChainer.h"
#include "Engine/TzStepClock.h"

#include "TzClockOracle.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <thread>

namespace
{
// Samples from a reset until each of the first `count` steps starts, in one long block.
std::vector<int> stepStartsFromReset (TzStepClock& clock, double ppq, int count, int limit = 1 << 22)
{
    // Reset comes first because the tests expect step 0 at offset 0 just after a reset.
    clock.resetPosition();
    // The default limit of 1 << 22 = 4,194,304 samples holds 17 steps of the "1/1" row at 120 bpm
    // and 44.1 kHz, which is 17 × 88,200 = 1,499,400 samples.
    clock.synchroniseToHost (ppq, limit);
    std::vector<int> starts;
    while ((int) starts.size() < count)
    {
        const auto r = clock.nextStepStart();
        // If the block runs out before `count` steps, the vector comes back short, and the
        // callers' size assertions catch it.
        if (! r.started)
            break;
        starts.push_back (r.offset);
    }
    return starts;
}

struct ClockAt : TzStepClock
{
    // Each case builds a fresh clock with rate, tempo and division row, so no state carries over
    // between cases.
    ClockAt (double bpm, double rate, int row)
    {
        setSampleRate (rate);
        setTempo (bpm);
        setDivision (row);
    }
};

// Where step s of the first cycle starts, in samples from position 0, from the phase formula.
long double nominalStart (int s, double stepSamples)
{
    // Worked number: step 1 at 5512.5 samples per step gives 88,200 / 15.9999 ≈ 5512.53, so the
    // tests expect step 1 to start at sample 5513.
    return (long double) s * 16.0L * (long double) stepSamples / 15.9999L;
}
} // namespace

TEST (StepClock, StepLengthsFollowTheDivisionTable)
{
    struct Case { int division; double expectedStepSamples; };
    // A sixteenth at 120 bpm and 44.1 kHz is 44100 × 0.5 / 4 = 5512.5 samples. The other rows are
    // that length scaled by their table factor.
    const Case cases[] {
        { 5, 5512.5 },              // "1/16" at 120 bpm, 44.1 kHz
        { 7, 5512.5 / 0.67 },       // "1/16D": 1/0.67 times longer, not 1.5
        { 3, 5512.5 / 1.5 },        // "1/16T"
        { 17, 5512.5 * 16 },        // "1/1"
        { 0, 5512.5 / 2 / 1.5 },    // "1/32T"
    };

    for (const auto& c : cases)
    {
        ClockAt clock (120.0, 44100.0, c.division);
        const auto starts = stepStartsFromReset (clock, 0.0, 17);
        // ASSERT rather than EXPECT, so starts[16] is never read from a shorter vector.
        ASSERT_EQ (starts.size(), 17u);
        EXPECT_EQ (starts[0], 0) << "step 0 starts on the first sample after a reset";
        // Step s starts where the phase reaches s / 15.9999, a little after s / 16: on the first
        // sample at or after that point, never the one before it.
        for (int s = 1; s < 16; ++s)
            EXPECT_EQ (starts[(size_t) s], (int) std::ceil (nominalStart (s, c.expectedStepSamples)))
                << tzDivisionAt (c.division).label << " step " << s;
        // For "1/16" the next cycle starts at 16 × 5512.5 = 88,200.
        EXPECT_EQ (starts[16], (int) std::llround (16 * c.expectedStepSamples)) << "the next cycle starts on its bar line";
    }
}

TEST (StepClock, SwingHoldsOddStepsUntilTheirSwungTimeAndNotASampleLess)
{
    for (const float parameter : { 1.0f, 0.5f, 0.05f })
    {
        ClockAt clock (120.0, 44100.0, 5);
        clock.setSwingParameter (parameter);
        // The parameter maps to swing as its square times 0.8: 1 gives 0.8, 0.5 gives 0.2 and 0.05
        // gives 0.002.
        const double swing = (double) parameter * parameter * 0.8;
        EXPECT_DOUBLE_EQ (clock.getSwing(), swing);

        const auto starts = stepStartsFromReset (clock, 0.0, 16);
        ASSERT_EQ (starts.size(), 16u);
        for (int s = 1; s < 16; s += 2)
        {
            // An odd step is delayed by swing × one step. At swing 0.8, step 1 is due at about
            // 5512.53 + 4410 = 9922.53, so it must start at sample 9923 or 9924.
            const auto swungStart = nominalStart (s, 5512.5) + swing * 5512.5;
            EXPECT_GE ((long double) starts[(size_t) s], swungStart) << "swing " << swing << " step " << s;
            EXPECT_LT ((long double) starts[(size_t) s], swungStart + 2.0L) << "swing " << swing << " step " << s;
        }
        for (int s = 2; s < 16; s += 2)
            EXPECT_EQ (starts[(size_t) s], (int) std::ceil (nominalStart (s, 5512.5))) << "even steps keep their time";
    }
}

TEST (StepClock, LoopBackAndDivisionChangeRestartTheCycleCount)
{
    ClockAt clock (120.0, 44100.0, 5);
    clock.resetPosition();

    // Walks over a cycle end, so the step number counts a completed cycle.
    auto stepAfterWrap = [&]
    {
        // 3.999 is 0.001 beat before the "1/16" cycle ends at beat 4. The block therefore opens
        // inside step 15, and the next start is the wrap into the next cycle.
        clock.synchroniseToHost (3.999, 4096);
        auto r = clock.nextStepStart();
        EXPECT_EQ (r.stepNumber, 15);
        r = clock.nextStepStart();
        EXPECT_EQ (r.offset, 23) << "0.001 beat = 22.05 samples after the block start";
        return r.stepNumber;
    };

    // The clock is playing from beat 2 first, so the jump to 3.999 is a forward move within one
    // run, not a fresh start.
    clock.synchroniseToHost (2.0, 16);
    clock.nextStepStart();
    EXPECT_EQ (stepAfterWrap(), 16);

    clock.synchroniseToHost (1.0, 512); // the host loops back
    auto r = clock.nextStepStart();
    // At four steps per beat, beat 1.0 falls on step 4, so the count starts again from cycle 0
    // after the jump back.
    EXPECT_EQ (r.stepNumber, 4) << "the number restarts in cycle 0";
    EXPECT_EQ (r.offset, 1) << "landing on a beat: step 4 on its own sample, with no sliver of step 3 before it";
    EXPECT_FALSE (clock.nextStepStart().started);

    EXPECT_EQ (stepAfterWrap(), 16);
    // The count reached 16 after a wrap. After the division change, the expected 15 shows the
    // count has dropped back into cycle 0.
    clock.setDivision (8);
    clock.synchroniseToHost (7.6, 512);
    r = clock.nextStepStart();
    EXPECT_TRUE (r.started);
    EXPECT_EQ (r.stepNumber, 15) << "a new division restarts the cycle count";
}

TEST (StepClock, ChainSlotsAdvanceEveryGroupOfStepsCountedFromStepZero)
{
    ClockAt clock (120.0, 44100.0, 5);
    clock.setChainSpeed (0);
    // Speed 0 gives four steps per chain slot. Any speed above 2 is clamped and gives 16.
    EXPECT_EQ (clock.getStepsPerChainSlot(), 4);
    clock.setChainSpeed (5);
    EXPECT_EQ (clock.getStepsPerChainSlot(), 16) << "speeds above 2 act as 2";
    clock.setChainSpeed (0);

    clock.resetPosition();
    clock.synchroniseToHost (0.0, 1 << 22);
    std::vector<int> slotsPerStep;
    for (int k = 0; k < 20; ++k)
        slotsPerStep.push_back (clock.nextStepStart().chainSlots);
    // chainSlots counts the completed groups of four from step 0: steps 0–3 report 0, steps 4–7
    // report 1, and steps 16–19 report 4.
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ (slotsPerStep[(size_t) k], k / 4) << "step " << k;
}

// The clock's search against the sample-by-sample walk of the same rule, block by block, through
// what hosts do: blocks of any size (one sample included), tempo changes, loops landing anywhere
// (inside a held step too), stops and restarts, swing and division changes while playing.
TEST (StepClock, SearchAgreesWithTheSampleWalkToTheSample)
{
    for (int division = 0; division < tzNumDivisions; ++division)
    {
        for (const float swingParameter : { 0.0f, 0.45f, 1.0f })
        {
            SCOPED_TRACE (juce::String (tzDivisionAt (division).label) + " swing " + juce::String (swingParameter));
            // The seed comes from row and swing, so each combination replays its own fixed
            // sequence. For example, row 3 at swing 0.45 gives 3 × 7 + 45 = 66.
            std::mt19937 rng ((unsigned) (division * 7 + (int) (swingParameter * 100)));
            auto uniform = [&rng] (double low, double high) { return std::uniform_real_distribution<double> (low, high) (rng); };

            TzStepClock searched, walked;
            // Only `walked` uses the oracle's reference walk. Every other setting matches, so any
            // mismatch comes from the step finder.
            walked.setStepFinder (&tzoracle::walkToNextStepStart);
            for (auto* clock : { &searched, &walked })
            {
                clock->setSampleRate (44100.0);
                clock->setDivision (division);
                clock->setSwingParameter (swingParameter);
                clock->setChainSpeed (1);
            }

            double ppq = 0.0, tempo = 120.0;
            bool startPending = true;
            int steps = 0;

            for (int block = 0; block < 2500; ++block)
            {
                // Out of 100 per block: 3 change tempo, 2 relocate anywhere, 1 lands on a
                // sixteenth, 1 restarts, 1 changes swing and 1 changes division to one of rows
                // 0–17. The other 92 blocks simply continue.
                const int roll = (int) (rng() % 100);
                if (roll < 3)        tempo = uniform (40.0, 240.0);
                else if (roll < 5)   ppq = uniform (0.0, 32.0);                   // a loop or relocation
                else if (roll < 6)   ppq = (double) (rng() % 128) / 4.0;          // a landing on a sixteenth
                else if (roll < 7)   startPending = true;                         // stopped, then started
                else if (roll < 8)   { const float v = (float) uniform (0.0, 1.0); searched.setSwingParameter (v); walked.setSwingParameter (v); }
                else if (roll < 9)   { const int d = (int) (rng() % 18); searched.setDivision (d); walked.setDivision (d); }

                // Block sizes are 1, 2, 64, 512, 4096 or a random length up to 4096, each picked
                // with equal odds.
                const int sizes[] { 1, 2, 64, 512, 4096, 1 + (int) (rng() % 4096) };
                const int n = sizes[rng() % 6];

                std::vector<TzStepClock::StepReport> fromSearch, fromWalk;
                for (auto* clock : { &searched, &walked })
                {
                    clock->setTempo (tempo);
                    // A pending start resets both clocks before they sync, as when playback
                    // starts. The flag is cleared only after both clocks have run the block.
                    if (startPending)
                        clock->resetPosition();
                    clock->synchroniseToHost (ppq, n);
                    auto& into = clock == &searched ? fromSearch : fromWalk;
                    for (auto r = clock->nextStepStart(); r.started; r = clock->nextStepStart())
                        into.push_back (r);
                }
                startPending = false;

                ASSERT_EQ (fromSearch.size(), fromWalk.size()) << "block " << block << " at ppq " << ppq;
                for (size_t k = 0; k < fromSearch.size(); ++k)
                {
                    ASSERT_EQ (fromSearch[k].offset, fromWalk[k].offset) << "block " << block;
                    ASSERT_EQ (fromSearch[k].stepNumber, fromWalk[k].stepNumber) << "block " << block;
                    ASSERT_EQ (fromSearch[k].chainSlots, fromWalk[k].chainSlots) << "block " << block;
                }
                steps += (int) fromSearch.size();
                // The position advances by the block's length in beats at the tempo it was played
                // with, so the next block follows on unless the roll moves it.
                ppq += n * tzclock::beatsPerSample (tempo, 44100.0);
            }

            // Requiring more than 100 steps ensures the comparison actually tested something, not
            // a run with hardly any steps.
            EXPECT_GT (steps, 100);
        }
    }
}

// The search takes a boundary solved from a position as it is when the solution lies clearly
// between two samples. Far into a session, at high rates and slow tempos, positions carry larger
// roundings, and a host position can put a boundary within a hair of a sample: in every case the
// answer must be the first sample the formula itself puts in another step.
TEST (StepClock, SolvedBoundaryIsTheFormulasOwnFirstSampleFarIntoASessionAndOnASample)
{
    struct Case { double rate, tempo; int division; double ppqScale; };
    const Case cases[] {
        { 44100.0, 120.0, 1, 32.0 },
        { 48000.0, 97.3, 0, 1.0e4 },
        { 96000.0, 40.0, 17, 1.0e6 },
        { 192000.0, 41.0, 17, 1.0e8 },
        { 8000.0, 240.0, 0, 1.0e5 },
        { 22050.0, 999.0, 0, 1.0e3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.tempo) + " bpm, row " + juce::String (c.division)
                      + ", ppq up to " + juce::String (c.ppqScale));
        std::mt19937 rng ((unsigned) (c.rate + c.division));
        auto uniform = [&rng] (double low, double high) { return std::uniform_real_distribution<double> (low, high) (rng); };

        const double beats = tzclock::beatsPerSample (c.tempo, c.rate);
        const double cycles = tzclock::cyclesPerBeat (c.division);
        int solved = 0;

        for (int trial = 0; trial < 3000; ++trial)
        {
            const int n = 1 + (int) (rng() % 4096);
            double ppq = uniform (0.0, c.ppqScale);

            // Half the blocks put a step boundary on (or within a rounding of) one of their samples.
            if (trial % 2 == 0)
            {
                // cycleStart is the number of the cycle that contains ppq. Adding the start phase
                // of a step s from 1 to 15 and dividing by cycles gives that step's boundary in
                // beats.
                const double cycleStart = std::floor (ppq * cycles);
                const int s = 1 + (int) (rng() % 15);
                const double boundaryBeat = (cycleStart + tzclock::stepStartPhase (s)) / cycles;
                // Moving back a whole number of samples, from 0 to n − 1, puts the boundary on a
                // sample inside the block. The result is clamped at zero.
                ppq = std::max (0.0, boundaryBeat - (double) (rng() % (unsigned) n) * beats);
                // ppq is then moved by one representable double: toward zero on every fourth trial
                // and upward on the other even trials. This puts the boundary a rounding to either
                // side of a sample.
                ppq = std::nextafter (ppq, (trial % 4 == 0) ? 0.0 : 1.0e300);
            }

            const tzclock::BlockGrid grid (ppq, beats, cycles, n);
            int i = 0;
            auto at = grid.first;

            while (i < n)
            {
                tzclock::BlockGrid::Position next;
                const int found = tzclock::nextStepBoundary (grid, i, at, next);

                // The expected answer is found by brute force: the first sample after i whose step
                // index differs from the current one, or n if no sample does.
                int expected = i + 1;
                while (expected < n && grid.stepIndexAt (expected) == at.index)
                    ++expected;

                ASSERT_EQ (found, expected) << "ppq " << juce::String (ppq, 17) << ", block of " << n << ", from " << i;
                if (found >= n)
                    break;

                // The position the search returned must match the grid's own position at that
                // sample, in both step index and phase.
                const auto exact = grid.positionAt (found);
                ASSERT_EQ (next.index, exact.index) << "ppq " << juce::String (ppq, 17);
                ASSERT_DOUBLE_EQ (next.x, exact.x);
                ++solved;
                // The next search starts from the search's own `next`, so an error in it would
                // carry into the later answers.
                i = found;
                at = next;
            }
        }

        EXPECT_GT (solved, 100);
    }
}

TEST (PatternChainer, WalksItsSlotsAndPublishesTheSlot)
{
    TzPatternChainer chainer;
    EXPECT_EQ (chainer.patternFor (3), -1) << "off plays the selected pattern";

    chainer.setEnabled (true);
    chainer.setSize (3);
    chainer.setSlot (0, 7);
    chainer.setSlot (1, 2);
    chainer.setSlot (2, 11);

    // With three slots, pattern k comes from slot k % 3, and the published slot follows it.
    const int expected[] { 7, 2, 11, 7, 2 };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (chainer.patternFor (k), expected[k]);
        EXPECT_EQ (chainer.getPublishedSlot(), k % 3);
    }

    chainer.setEnabled (false);
    // Disabling the chainer sets the published slot back to 0.
    EXPECT_EQ (chainer.getPublishedSlot(), 0);
    EXPECT_EQ (chainer.patternFor (1), -1);
}

TEST (MainEngine, ParameterMappingAtTheEdges)
{
    TzOrvane_MainEngine engine;
    struct Case { const char* id; float value; int octaveOffset, transposition; };
    // The cases run in order on one engine. The octave cases expect transposition 0, and the
    // transposition cases keep the octave offset of 36 from the last octave value. Octave offset
    // is (value − 2) × 12 and transposition is value − 12.
    const Case cases[] {
        { "global_goct", 0, -24, 0 }, { "global_goct", 2, 0, 0 }, { "global_goct", 5, 36, 0 },
        { "global_transp", 0, 36, -12 }, { "global_transp", 12, 36, 0 }, { "global_transp", 24, 36, 12 },
    };
    for (const auto& c : cases)
    {
        engine.onParameterChanged (TzParamTable::indexOf (c.id), c.value);
        EXPECT_EQ (engine.getUnit().octaveOffset.load(), c.octaveOffset) << c.id << " " << c.value;
        EXPECT_EQ (engine.getUnit().transposition.load(), c.transposition) << c.id << " " << c.value;
    }

    const std::pair<float, double> swings[] { { 0.0f, 0.0 }, { 0.5f, 0.2 }, { 1.0f, 0.8 } };
    for (const auto& [value, swing] : swings)
    {
        engine.onParameterChanged (TzParamTable::globalSwing, value);
        EXPECT_NEAR (engine.getClock().getSwing(), swing, 1e-9);
    }

    // The size parameter counts from zero: 0 gives one slot and 15 gives sixteen.
    engine.onParameterChanged (TzParamTable::chainerSize, 0);
    EXPECT_EQ (engine.getChainer().getSize(), 1);
    engine.onParameterChanged (TzParamTable::chainerSize, 15);
    EXPECT_EQ (engine.getChainer().getSize(), 16);
    // The parameter "chainer_step16" sets slot index 15.
    engine.onParameterChanged (TzParamTable::indexOf ("chainer_step16"), 9);
    EXPECT_EQ (engine.getChainer().getSlot (15), 9);
}

TEST (SpscQueue, KeepsOrderAcrossThreadsAndDropsWhenFull)
{
    SpscQueue<int, 8> small;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (small.push (i));
    // A ninth push into a queue of eight is refused, and the front element is still the first
    // value pushed.
    EXPECT_FALSE (small.push (99));
    int v = -1;
    EXPECT_TRUE (small.pop (v));
    EXPECT_EQ (v, 0);

    SpscQueue<int, 64> queue;
    constexpr int total = 200000;
    // The writer yields while the 64-slot queue is full, so all 200,000 values get through. The
    // reader requires each value to be the next one in sequence.
    std::thread writer ([&] { for (int i = 0; i < total; ++i) while (! queue.push (i)) std::this_thread::yield(); });
    int expected = 0;
    while (expected < total)
    {
        if (queue.pop (v))
        {
            ASSERT_EQ (v, expected++);
        }
    }
    writer.join();
}
