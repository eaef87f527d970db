#pragma once

#include "BenchHost.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tzbench
{
// Prints the console table as usual and remembers every "ProcessBlock/<kind>/<size>" result, so
// that after the run each kind's cost can be set against the floor's at the same block size.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override;

    // The summary table: CPU time per block, the multiple of the floor, and the growth against
    // the smallest block, per kind and size.
    void printRatios() const;

private:
    // kind -> block size -> CPU nanoseconds per block (the lowest over repetitions).
    std::map<std::string, std::map<int, double>> nanosecondsPerBlock;
};
} // namespace tzbench
