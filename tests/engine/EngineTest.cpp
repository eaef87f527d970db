#include "Engine/ClockMath.h"
#include "Engine/SpscQueue.h"
#include "Engine/TzOrvane_MainEngine.h"
#include "Engine/TzPatternChainer.h"
#include "Engine/TzStepClock.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// Samples from a reset until each of the first `count` steps starts, one sample-walk per step.
std::vector<int> stepStartsFromReset (TzStepClock& clock, double ppq, int count, int limit = 1 << 22)
{
    clock.resetPosition();
    clock.synchroniseToHost (ppq);
    std::vector<int> starts;
    int from = 0;
    while ((int) starts.size() < count && from < limit)
    {
        int resumeAt = 0;
        const auto r = clock.walkToNextStep (from, limit, resumeAt);
        if (! r.started)
            break;
        starts.push_back (r.offset);
        from = resumeAt;
    }
    return starts;
}

struct ClockAt : TzStepClock
{
    ClockAt (double bpm, double rate, int row)
    {
        setSampleRate (rate);
        setTempo (bpm);
        setDivision (row);
    }
};
} // namespace

TEST (StepClock, StepLengthsFollowTheDivisionTable)
{
    struct Case { int division; double expectedStepSamples; };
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
        const auto starts = stepStartsFromReset (clock, 0.0, 9);
        ASSERT_EQ (starts.size(), 9u);
        EXPECT_EQ (starts[0], 0) << "step 0 starts on the first sample after a reset";
        // Step s starts where the phase reaches s / 15.9999, a little after s / 16.
        EXPECT_NEAR (starts[8] - starts[0], 8 * c.expectedStepSamples * 16.0 / 15.9999, 1.0) << tzDivisionAt (c.division).label;
    }
}

TEST (StepClock, MaximumSwingDelaysOddStepsByEightTenthsOfAStep)
{
    ClockAt clock (120.0, 44100.0, 5);
    clock.setSwingParameter (1.0f);
    EXPECT_DOUBLE_EQ (clock.getSwing(), 0.8);

    const auto starts = stepStartsFromReset (clock, 0.0, 8);
    for (int s = 1; s < 8; s += 2)
        EXPECT_NEAR (starts[(size_t) s] - s * 5512.5, 4410.0, 1.5) << "step " << s;
    for (int s = 2; s < 8; s += 2)
        EXPECT_NEAR (starts[(size_t) s], s * 5512.5, 1.0) << "step " << s;
}

TEST (StepClock, LoopBackAndDivisionChangeRestartTheCycleCount)
{
    ClockAt clock (120.0, 44100.0, 5);
    clock.resetPosition();
    int resumeAt = 0;

    // Walks over a cycle end, so the step number counts a completed cycle.
    auto stepAfterWrap = [&]
    {
        clock.synchroniseToHost (3.999);
        auto r = clock.walkToNextStep (0, 4096, resumeAt);
        EXPECT_EQ (r.stepNumber, 15);
        r = clock.walkToNextStep (resumeAt, 4096, resumeAt);
        return r.stepNumber;
    };

    clock.synchroniseToHost (2.0);
    clock.walkToNextStep (0, 16, resumeAt);
    EXPECT_EQ (stepAfterWrap(), 16);

    clock.synchroniseToHost (1.0); // the host loops back
    auto r = clock.walkToNextStep (0, 512, resumeAt);
    EXPECT_EQ (r.stepNumber, 4) << "the number restarts in cycle 0";

    EXPECT_EQ (stepAfterWrap(), 16);
    clock.setDivision (8);
    clock.synchroniseToHost (7.6);
    r = clock.walkToNextStep (0, 512, resumeAt);
    EXPECT_TRUE (r.started);
    EXPECT_EQ (r.stepNumber, 15) << "a new division restarts the cycle count";
}

TEST (StepClock, ChainSlotsAdvanceEveryGroupOfStepsCountedFromStepZero)
{
    ClockAt clock (120.0, 44100.0, 5);
    clock.setChainSpeed (0);
    EXPECT_EQ (clock.getStepsPerChainSlot(), 4);
    clock.setChainSpeed (5);
    EXPECT_EQ (clock.getStepsPerChainSlot(), 16) << "speeds above 2 act as 2";
    clock.setChainSpeed (0);

    clock.resetPosition();
    clock.synchroniseToHost (0.0);
    std::vector<int> slotsPerStep;
    int from = 0, resumeAt = 0;
    for (int k = 0; k < 20; ++k)
    {
        const auto r = clock.walkToNextStep (from, 1 << 22, resumeAt);
        slotsPerStep.push_back (r.chainSlots);
        from = resumeAt;
    }
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ (slotsPerStep[(size_t) k], k / 4) << "step " << k;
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

    const int expected[] { 7, 2, 11, 7, 2 };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (chainer.patternFor (k), expected[k]);
        EXPECT_EQ (chainer.getPublishedSlot(), k % 3);
    }

    chainer.setEnabled (false);
    EXPECT_EQ (chainer.getPublishedSlot(), 0);
    EXPECT_EQ (chainer.patternFor (1), -1);
}

TEST (MainEngine, ParameterMappingAtTheEdges)
{
    TzOrvane_MainEngine engine;
    struct Case { const char* id; float value; int octaveOffset, transposition; };
    const Case cases[] {
        { "global_goct", 0, -24, 0 }, { "global_goct", 2, 0, 0 }, { "global_goct", 5, 36, 0 },
        { "global_transp", 0, 36, -12 }, { "global_transp", 12, 36, 0 }, { "global_transp", 24, 36, 12 },
    };
    for (const auto& c : cases)
    {
        engine.onParameterChanged (c.id, c.value);
        EXPECT_EQ (engine.getUnit().octaveOffset.load(), c.octaveOffset) << c.id << " " << c.value;
        EXPECT_EQ (engine.getUnit().transposition.load(), c.transposition) << c.id << " " << c.value;
    }

    const std::pair<float, double> swings[] { { 0.0f, 0.0 }, { 0.5f, 0.2 }, { 1.0f, 0.8 } };
    for (const auto& [value, swing] : swings)
    {
        engine.onParameterChanged ("global_swing", value);
        EXPECT_NEAR (engine.getClock().getSwing(), swing, 1e-9);
    }

    engine.onParameterChanged ("chainer_size", 0);
    EXPECT_EQ (engine.getChainer().getSize(), 1);
    engine.onParameterChanged ("chainer_size", 15);
    EXPECT_EQ (engine.getChainer().getSize(), 16);
    engine.onParameterChanged ("chainer_step16", 9);
    EXPECT_EQ (engine.getChainer().getSlot (15), 9);
}

TEST (SpscQueue, KeepsOrderAcrossThreadsAndDropsWhenFull)
{
    SpscQueue<int, 8> small;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (small.push (i));
    EXPECT_FALSE (small.push (99));
    int v = -1;
    EXPECT_TRUE (small.pop (v));
    EXPECT_EQ (v, 0);

    SpscQueue<int, 64> queue;
    constexpr int total = 200000;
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
