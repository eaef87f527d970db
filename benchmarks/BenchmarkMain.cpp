// tz_benchmarks: costs of the plug-in's hot paths. Run it from a quiet machine, e.g.
//   build/benchmarks/tz_benchmarks --benchmark_repetitions=3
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

    std::printf ("\nprocessBlock CPU time per block, and as a multiple of the floor (an empty processor)\n");
    std::printf ("%-10s %6s %14s %14s %10s\n", "kind", "block", "ns/block", "floor ns", "ratio");

    for (const auto& [kind, bySize] : nanosecondsPerBlock)
    {
        if (kind == "floor")
            continue;

        for (const auto& [size, ns] : bySize)
        {
            const auto floorAtSize = floorRuns->second.find (size);
            if (floorAtSize == floorRuns->second.end() || floorAtSize->second <= 0.0)
                continue;

            std::printf ("%-10s %6d %14.1f %14.1f %9.1fx\n", kind.c_str(), size, ns, floorAtSize->second, ns / floorAtSize->second);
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
