/*
 * Builds a processor with a settings folder of its own, plays it through a simulated host for the
 * requested stretch of samples, and measures the note-ons it sends against ideal step starts
 * worked out from the host's recorded blocks. run drives the host, choosing tempo changes, loop
 * toggles and block sizes from one seeded generator, and also seeds the processor with the same
 * value, so a seed repeats a run. match pairs note-ons with ideal starts and fills the distance,
 * missed and doubled counts. compareClockWithOracle optionally replays the same recorded blocks
 * through two step clocks that differ only in how they find the next step start.
 */
#include "TimingSession.h"

#include "Engine/ClockMath.h"
#include "Engine/TzStepClock.h"
#include "TzClockOracle.h"
#include "Processor/TzorvaneAudioProcessor.h"
#include "Processor/TzHostSimulator.h"
#include "TzStepGrid.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace tztiming
{
namespace
{
// Turns a plain value into a normalised one by dividing by the parameter's range end, which is
// exact when the range starts at zero; for a range end of 20, division row 5 becomes 0.25.
void setParameter (TzorvaneAudioProcessor& processor, const char* id, float value)
{
    const int index = processor.getModel().getParamTable().indexOf (id);
    processor.getModel().setParameterNormalised (index, value / processor.getModel().getParamTable().getRangeEnd (index));
}

// isNoteOn (false) leaves out note-ons with velocity zero. The positions are sorted so they come
// out in sample order whatever order the output holds.
std::vector<std::int64_t> noteOnSamples (const std::vector<TzHostSimulator::TimedMessage>& output)
{
    std::vector<std::int64_t> samples;
    for (const auto& e : output)
        if (e.message.isNoteOn (false))
            samples.push_back (e.sample);
    std::sort (samples.begin(), samples.end());
    return samples;
}
} // namespace

// ideal must be ascending for lower_bound. Each note-on goes to its nearest ideal start, and ties
// go to the earlier one. With ideal {100, 200}: 150 finds j = 1, then 50 <= 50 moves it to 0,
// giving +50 (further). 199 stays at j = 1, giving -1 (early). 250 has j == size, so it falls back
// to 1, giving +50.
void match (const std::vector<std::int64_t>& ideal, const std::vector<std::int64_t>& noteOns, Result& r)
{
    r.idealSteps = (std::int64_t) ideal.size();
    r.noteOns = (std::int64_t) noteOns.size();
    // With no ideal steps only the two totals are set, and every distance, missed and doubled
    // count stays as it was.
    if (ideal.empty())
        return;

    // hits counts how many note-ons each ideal step received: zero makes that step missed, and
    // each one past the first adds one to doubled.
    std::vector<int> hits (ideal.size(), 0);
    double sum = 0.0;

    for (const auto on : noteOns)
    {
        auto j = (size_t) (std::lower_bound (ideal.begin(), ideal.end(), on) - ideal.begin());
        if (j == ideal.size() || (j > 0 && on - ideal[j - 1] <= ideal[j] - on))
            j = j == 0 ? 0 : j - 1;

        const auto distance = on - ideal[j];
        const auto magnitude = distance < 0 ? -distance : distance;
        r.largestDistance = std::max (r.largestDistance, magnitude);
        sum += (double) magnitude;

        if (distance == -1)      ++r.early;
        else if (distance == 0)  ++r.exact;
        else if (distance == 1)  ++r.late;
        else                     ++r.further;

        ++hits[j];
    }

    r.meanDistance = noteOns.empty() ? 0.0 : sum / (double) noteOns.size();
    for (const int h : hits)
    {
        if (h == 0)
            ++r.missed;
        else
            r.doubled += h - 1;
    }
}

// Both clocks get the same settings and the same sequence of calls, so a difference in their
// reports can only come from the step finder: the default search in one and the oracle's sample
// walk in the other.
void compareClockWithOracle (const std::vector<TzHostSimulator::BlockRecord>& blocks, const Settings& s, Result& r)
{
    TzStepClock searched, walked;
    walked.setStepFinder (&tzoracle::walkToNextStepStart);
    for (auto* clock : { &searched, &walked })
    {
        clock->setSampleRate (s.sampleRate);
        clock->setDivision (s.division);
        clock->setSwingParameter (s.swing);
    }

    std::vector<TzStepClock::StepReport> fromSearch, fromWalk;
    fromSearch.reserve (64);
    fromWalk.reserve (64);
    // Starting as stopped makes the first playing block reset both clocks.
    bool wasStopped = true;

    for (const auto& block : blocks)
    {
        if (! block.playing)
        {
            wasStopped = true;
            continue;
        }
        // Blocks with negative ppq are skipped without touching wasStopped, so a stop before them
        // still causes a reset at the next usable block.
        if (block.ppq < 0.0)
            continue;

        fromSearch.clear();
        fromWalk.clear();
        for (auto* clock : { &searched, &walked })
        {
            if (clock->getTempo() != block.tempo)
                clock->setTempo (block.tempo);
            if (wasStopped)
                clock->resetPosition();
            clock->synchroniseToHost (block.ppq, block.numSamples);
            auto& into = clock == &searched ? fromSearch : fromWalk;
            // Reports are drained until one says no step started, which collects every step start
            // in this block.
            for (auto report = clock->nextStepStart(); report.started; report = clock->nextStepStart())
                into.push_back (report);
        }
        wasStopped = false;

        bool same = fromSearch.size() == fromWalk.size();
        for (size_t k = 0; same && k < fromSearch.size(); ++k)
            same = fromSearch[k].offset == fromWalk[k].offset && fromSearch[k].stepNumber == fromWalk[k].stepNumber
                   && fromSearch[k].chainSlots == fromWalk[k].chainSlots;

        r.oracleSteps += (std::int64_t) fromSearch.size();
        // Every differing block is counted, but the post-increment means only the first one is
        // reported on stderr.
        if (! same && r.oracleMismatches++ == 0)
            std::fprintf (stderr, "tzorvane-timing: the clock and its sample walk differ in the block at sample %lld (ppq %.17g, %d samples): %d against %d step starts\n",
                          (long long) block.startSample, block.ppq, block.numSamples, (int) fromSearch.size(), (int) fromWalk.size());
    }
}

Result run (const Settings& s)
{
    // The processor keeps its settings file in a folder of its own, never the user's.
    const auto settingsFolder = juce::File::createTempFile ("tzorvane-timing");
    settingsFolder.createDirectory();
    // The remover is declared before the processor, so the processor is destroyed first and the
    // folder is deleted after it, when run returns.
    struct FolderRemover { juce::File folder; ~FolderRemover() { folder.deleteRecursively(); } } remover { settingsFolder };

    TzorvaneAudioProcessor processor (settingsFolder);
    processor.useFixedRandomSeed ((std::int64_t) s.seed);
    setParameter (processor, "global_clock", (float) s.division);
    setParameter (processor, "global_swing", s.swing);

    TzHostSimulator host (processor, s.sampleRate, s.maxBlockSize);
    host.setTempo (120.0);
    host.setPpq (0.0);
    host.setPlaying (true);

    // This generator shares the seed with the processor but is separate from it. Its draws, in
    // this order, decide tempo and loop times and every block size, so changing the order of draws
    // changes the run for a given seed.
    std::mt19937_64 rng (s.seed);
    auto uniform = [&rng] (double low, double high) { return std::uniform_real_distribution<double> (low, high) (rng); };
    // At 44100 Hz, 2.5 s drawn at position 1000 gives 1000 + 110250 = 111250.
    auto secondsFromNow = [&] (double low, double high) { return host.getSamplePosition() + (std::int64_t) (uniform (low, high) * s.sampleRate); };

    Result r;
    // 3600 s at 44100 Hz gives 158760000 samples.
    const auto total = (std::int64_t) std::llround (s.seconds * s.sampleRate);
    auto nextTempoChange = secondsFromNow (1.0, 20.0);
    auto nextLoopChange = secondsFromNow (5.0, 30.0);
    bool looping = false;

    while (host.getSamplePosition() < total)
    {
        const auto position = host.getSamplePosition();

        // Changes are checked only at block starts, so each one lands on the first block boundary
        // at or after its scheduled sample.
        if (position >= nextTempoChange)
        {
            host.setTempo (uniform (40.0, 240.0));
            ++r.tempoChanges;
            nextTempoChange = secondsFromNow (1.0, 20.0);
        }

        if (position >= nextLoopChange)
        {
            // Loop points anywhere, not only on beats: a loop around where the host now plays.
            if (looping)
                host.clearLoop();
            else
                host.setLoop (std::max (0.0, host.getPpq() - uniform (0.0, 8.0)), host.getPpq() + uniform (1.0, 16.0));
            looping = ! looping;
            nextLoopChange = secondsFromNow (5.0, 60.0);
        }

        // room is at least 1 because position < total, and the last block is cut so the host stops
        // exactly at total.
        const auto room = (int) std::min<std::int64_t> (s.maxBlockSize, total - position);
        host.processBlock (std::uniform_int_distribution<int> (1, room) (rng));
    }

    const auto& blocks = host.getBlocks();
    r.samples = host.getSamplePosition();
    r.blocks = (std::int64_t) blocks.size();
    // Any block whose ppq is below its predecessor's counts as a loop jump.
    for (size_t b = 1; b < blocks.size(); ++b)
        if (blocks[b].ppq < blocks[b - 1].ppq)
            ++r.loopJumps;

    const auto ideal = tzgrid::idealStepStarts (blocks, s.sampleRate, s.division, tzclock::swingAmount ((double) s.swing));
    match (ideal, noteOnSamples (host.getOutput()), r);

    if (s.compareWithOracle)
        compareClockWithOracle (blocks, s, r);
    return r;
}
} // namespace tztiming
