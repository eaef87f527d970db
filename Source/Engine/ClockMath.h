#pragma once

#include "Model/DivisionTable.h"
#include <cmath>
#include <cstdint>

// The clock's arithmetic as free functions, so the timing rules test without a host.
namespace tzclock
{
// Advance of the 16-step cycle phase per sample.
inline double cyclePhaseIncrement (double tempo, double sampleRate, int division)
{
    const auto& d = tzDivisionAt (division);
    return (1.0 / ((60.0 / tempo) * 4.0 * d.bars)) * d.factor / sampleRate;
}

// Steps per sample: sixteen times the cycle increment, written the way the swing counts it.
inline double stepIncrement (double tempo, double sampleRate, int division)
{
    const auto& d = tzDivisionAt (division);
    return (1.0 / ((60.0 / tempo) * 4.0 * d.bars * 0.0625)) * d.factor / sampleRate;
}

inline double beatsPerSample (double tempo, double sampleRate)   { return tempo / (60.0 * sampleRate); }

// 16-step cycles per beat (quarter note). Tempo does not enter: the cycle is locked to the host's
// bar grid, bars of four beats counted from position 0.
inline double cyclesPerBeat (int division)
{
    const auto& d = tzDivisionAt (division);
    return d.factor / (4.0 * d.bars);
}

// floor() for the positions the clock meets, which are never negative while it plays: there a
// truncation is the same number, and far cheaper than the library's floor on the audio thread.
inline double floorOfPosition (double x)
{
    return x >= 0.0 && x < 9.0e15 ? (double) (std::int64_t) x : std::floor (x);
}

// The step a phase belongs to. 15.9999 rather than 16 keeps a phase of exactly 1 inside step 15.
inline int stepOfPhase (double phase)
{
    const int s = (int) floorOfPosition (phase * 15.9999);
    return s < 0 ? 0 : (s > 15 ? 15 : s);
}

// The phase at which step s starts, s / 15.9999 (1 for s = 16, the next cycle), from a table
// so the search divides nothing.
inline double stepStartPhase (int s)
{
    static constexpr double table[17] {
        0.0,           1 / 15.9999,  2 / 15.9999,  3 / 15.9999,  4 / 15.9999,  5 / 15.9999,
        6 / 15.9999,   7 / 15.9999,  8 / 15.9999,  9 / 15.9999,  10 / 15.9999, 11 / 15.9999,
        12 / 15.9999,  13 / 15.9999, 14 / 15.9999, 15 / 15.9999, 1.0
    };
    return table[s];
}

inline double swingAmount (double parameterValue)
{
    return parameterValue * parameterValue * 0.8;
}

// One host block as the clock sees it: sample i lies at host position ppq + i * beatsPerSample.
// Every position is computed from the block start, never accumulated, so where a step starts does
// not depend on how the host cut its blocks, and a search and a sample-by-sample walk evaluate the
// very same numbers.
struct BlockGrid
{
    BlockGrid() = default;
    BlockGrid (double ppqAtStart, double beats, double cycles, int length)
        : ppq (ppqAtStart), beatsPerSample (beats), cyclesPerBeat (cycles), numSamples (length),
          samplesPerCycle (beats * cycles > 0.0 ? 1.0 / (beats * cycles) : 0.0),
          lastStepIndex (length > 0 ? stepIndexAt (length - 1) : 0),
          first (positionAt (0)) {}

    double ppq = 0.0;
    double beatsPerSample = 0.0;
    double cyclesPerBeat = 1.0;
    int numSamples = 0;
    double samplesPerCycle = 0.0;   // only ever a first estimate; positions decide
    // The step index of the last sample. The index never decreases within a block, so a sample
    // with this index has no step start after it in the block.
    std::int64_t lastStepIndex = 0;

    double cyclePositionAt (int i) const     { return (ppq + (double) i * beatsPerSample) * cyclesPerBeat; }

    // Where sample i lies: its cycle position, and the cycles completed since position 0 times
    // 16 plus the step within the cycle (the step index, which never decreases within a block).
    struct Position
    {
        double x = 0.0;
        std::int64_t index = 0;
    };

    // Where the block's first sample lies. Made with the block, it is ready by the time the
    // search compares it with the last sample's step, whose outcome (does a step start in this
    // block?) no branch predictor foresees.
    Position first;

    Position positionAt (int i) const
    {
        const double x = cyclePositionAt (i);
        const double cycle = floorOfPosition (x);
        return { x, (std::int64_t) cycle * 16 + stepOfPhase (x - cycle) };
    }

    std::int64_t stepIndexAt (int i) const   { return positionAt (i).index; }
    int stepAt (int i) const                 { return (int) (stepIndexAt (i) & 15); }
    std::int64_t cycleAt (int i) const       { return stepIndexAt (i) >> 4; }

    // Whether a position lies within a sliver before the next step's start. floor(phase *
    // 15.9999) puts each step's start a little after its sixteenth (up to 6e-6 of a cycle, at
    // step 15), so a host that lands exactly on a sixteenth (a loop start, a relocation, a start
    // on a beat) is still in the step before it for that sliver. A step never starts there: the
    // next one starts on its own sample instead, and the landing plays one note, not two.
    static bool liesInSliverBeforeNextStep (const Position& p)
    {
        return (double) (p.index >> 4) + stepStartPhase ((int) (p.index & 15) + 1) - p.x < sliverBeforeStep;
    }

    bool liesInSliverBeforeNextStep (int i) const   { return liesInSliverBeforeNextStep (positionAt (i)); }

    // How near, in samples, a boundary solved from a position may come to a sample before the
    // formula itself could put the change of step on the other side of it: each position
    // carries a few roundings of its own size (in cycles, times the samples a cycle takes), and
    // the solution a few of its distance from the block start. The margin is far wider than
    // those, so a solution outside it is exact. Only blocks that hold a step boundary need it.
    double roundingMargin() const
    {
        const double largestPosition = std::abs (cyclePositionAt (numSamples)) + std::abs (ppq * cyclesPerBeat) + 1.0;
        constexpr double unitRoundoff = 1.1102230246251565e-16;
        return 256.0 * unitRoundoff * (largestPosition * samplesPerCycle + (double) numSamples) + 1.0e-9;
    }

    // Whether a solved boundary may be taken as it is: only where steps are far longer than a
    // sample and than the sliver before a step, so the first sample past one boundary is never
    // near the next.
    bool boundariesAreSolvable() const      { return samplesPerCycle >= 16.0 * minimumSamplesPerStep; }
    static constexpr double minimumSamplesPerStep = 4.0;

    static constexpr double sliverBeforeStep = 1.0e-5;   // cycles
};

// An odd step that is due but held back by the swing. It starts at the first sample i at which
// `elapsedAtOrigin + (i - origin) * increment` reaches `swing` steps: the hold is counted from the
// sample at which the step became due, so a swung step never starts before its swung time.
struct SwingHold
{
    int step = -1;                  // the odd step held back, or -1
    int origin = 0;                 // sample (in the current block) the count runs from
    double elapsedAtOrigin = 0.0;   // steps already held before `origin`
    double swing = 0.0;             // steps to hold, 0 to 0.8
    double increment = 0.0;         // steps per sample

    bool endsBy (int i) const       { return elapsedAtOrigin + (double) (i - origin) * increment >= swing; }
};

struct StepStart
{
    bool found = false;
    int sample = 0;                 // within the block
    int step = 0;                   // 0 to 15
    std::int64_t cycle = 0;         // cycles since position 0
};

// The first sample after `i` whose step index differs from that of `at`, the position of sample
// i, or the block length when there is none in the block; `next` receives that sample's position.
// Solved from the position formula. Where the solution lies clearly between two samples (nearly
// always), rounding cannot move it across either and it is the answer; otherwise it is settled
// on the exact sample by evaluating the formula itself on either side.
inline int nextStepBoundary (const BlockGrid& grid, int i, const BlockGrid::Position& at, BlockGrid::Position& next)
{
    const int n = grid.numSamples;
    if (i + 1 >= n || ! (grid.samplesPerCycle > 0.0))
        return n;

    const double boundary = (double) (at.index >> 4) + stepStartPhase ((int) (at.index & 15) + 1);
    const double crossing = (double) i + (boundary - at.x) * grid.samplesPerCycle;
    const double estimate = std::ceil (crossing);
    if (! (estimate < (double) n + 2.0))
        return n;

    int j = estimate > (double) (i + 1) ? (int) estimate : i + 1;

    if (grid.boundariesAreSolvable())
    {
        const double margin = grid.roundingMargin();
        if (estimate - crossing > margin && crossing - (estimate - 1.0) > margin)
        {
            if (j >= n)
                return n;

            // Steps are many samples long, so the first sample past a boundary lies in the step
            // right after it.
            next = { grid.cyclePositionAt (j), at.index + 1 };
            return j;
        }
    }

    while (j - 1 > i && grid.stepIndexAt (j - 1) != at.index)
        --j;
    for (; j < n; ++j)
    {
        next = grid.positionAt (j);
        if (next.index != at.index)
            break;
    }
    return j < n ? j : n;
}

// The first sample at or after `i` by which the hold ends, or the block length.
inline int swingHoldEnd (const SwingHold& hold, int i, int n)
{
    if (hold.endsBy (i))
        return i;
    if (! (hold.increment > 0.0))
        return n;

    const double estimate = (double) hold.origin + std::ceil ((hold.swing - hold.elapsedAtOrigin) / hold.increment);
    if (! (estimate < (double) n + 2.0))
        return n;

    int j = estimate > (double) (i + 1) ? (int) estimate : i + 1;
    while (j - 1 > i && hold.endsBy (j - 1))
        --j;
    while (j < n && ! hold.endsBy (j))
        ++j;
    return j < n ? j : n;
}

// The next sample at or after `from` at which a step starts: the first whose step differs from
// `currentStep`, where an odd step first waits out its swing hold. The work is a handful of
// position evaluations per step boundary, whatever the block length. `hold` takes on the step
// that became due and is left for the caller to carry into the next block.
inline StepStart findNextStepStart (const BlockGrid& grid, int currentStep, SwingHold& hold, int from)
{
    const int n = grid.numSamples;
    if (from >= n)
        return {};

    auto at = from == 0 ? grid.first : grid.positionAt (from);

    for (int i = from; i < n;)
    {
        const int s = (int) (at.index & 15);
        BlockGrid::Position next;

        if (s == currentStep || BlockGrid::liesInSliverBeforeNextStep (at))
        {
            // Most blocks lie inside one step: the step index of their last sample settles that.
            if (grid.lastStepIndex == at.index)
                break;
            i = nextStepBoundary (grid, i, at, next);
            at = next;
            continue;
        }

        // Without swing no step is held, and whether a step is odd is left untested: it alternates
        // from step to step, which no branch predictor follows.
        if (hold.swing > 0.0 && (s & 1) != 0)
        {
            if (hold.step != s)
            {
                hold.step = s;
                hold.origin = i;
                hold.elapsedAtOrigin = 0.0;
            }

            // A hold that has already ended (no swing) starts the step here: this sample is
            // before the step's boundary and, as tested above, not in the sliver.
            const int end = swingHoldEnd (hold, i, n);
            if (end == i)
                return { true, i, s, at.index >> 4 };

            const int boundary = nextStepBoundary (grid, i, at, next);
            if (end >= boundary || grid.liesInSliverBeforeNextStep (end))
            {
                // Not before the phase leaves the step: whatever comes next decides.
                i = boundary;
                at = next;
                continue;
            }
            return { true, end, s, at.index >> 4 };
        }

        return { true, i, s, at.index >> 4 };
    }

    return {};
}
} // namespace tzclock
