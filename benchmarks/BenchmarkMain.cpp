// tz_benchmarks: costs of the plug-in's hot paths. Run it from a quiet machine, e.g.
//   build/benchmarks/tz_benchmarks --benchmark_repetitions=20 --benchmark_min_time=0.02
//     --benchmark_enable_random_interleaving=true
// Shuffled short repetitions, the lowest of each case counting, keep a slow second of a shared
// machine from deciding a ratio.
// Every benchmark is an ordinary Google Benchmark; after the run the processBlock costs are also
// printed as multiples of the floor (an empty processor that only clears its buffer).

#include "BenchmarkRatios.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <sstream>

namespace tzbench
{
void RatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    benchmark::ConsoleReporter::ReportRuns (runs);

    for (const auto& run : runs)
    {
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;

        // "ProcessBlock/default/512" -> kind "default", size 512.
        std::vector<std::string> parts;
        std::stringstream name (run.benchmark_name());
        for (std::string part; std::getline (name, part, '/');)
            parts.push_back (part);
        if (parts.size() < 3 || parts[0] != "ProcessBlock")
            continue;

        const double ns = run.cpu_accumulated_time / (double) run.iterations * 1.0e9;
        auto& bySize = nanosecondsPerBlock[parts[1]];
        const int size = std::stoi (parts[2]);
        if (bySize.count (size) == 0 || ns < bySize[size])
            bySize[size] = ns;
    }
}

void RatioReporter::printRatios() const
{
    const auto floorRuns = nanosecondsPerBlock.find ("floor");
    if (floorRuns == nanosecondsPerBlock.end())
        return;

    // How the cost grows with the block: against the same kind at the smallest block, as it
    // stands and with the floor (the buffer clear every instrument pays) taken out of both.
    std::printf ("\nprocessBlock CPU time per block, as a multiple of the floor (an empty processor), and against\n"
                 "the smallest block: whole, and with the floor taken out of both\n");
    std::printf ("%-10s %6s %12s %10s %8s %12s %10s %10s\n", "kind", "block", "ns/block", "floor ns", "ratio",
                 "above floor", "x smallest", "x above");

    for (const auto& [kind, bySize] : nanosecondsPerBlock)
    {
        if (kind == "floor" || bySize.empty())
            continue;

        const auto smallest = *bySize.begin();
        const auto floorAtSmallest = floorRuns->second.find (smallest.first);
        const double aboveAtSmallest = floorAtSmallest == floorRuns->second.end() ? 0.0 : smallest.second - floorAtSmallest->second;

        for (const auto& [size, ns] : bySize)
        {
            const auto floorAtSize = floorRuns->second.find (size);
            if (floorAtSize == floorRuns->second.end() || floorAtSize->second <= 0.0)
                continue;

            const double above = ns - floorAtSize->second;
            std::printf ("%-10s %6d %12.1f %10.1f %7.1fx %12.1f %9.2fx %9.2fx\n", kind.c_str(), size, ns, floorAtSize->second,
                         ns / floorAtSize->second, above, ns / smallest.second,
                         aboveAtSmallest > 0.0 ? above / aboveAtSmallest : 0.0);
        }
    }
    std::fflush (stdout);
}
} // namespace tzbench

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // The benchmarks run on the message thread, as the plug-in's own set-up and timers expect.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    tzbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
