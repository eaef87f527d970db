// The cost of one processBlock of the real processor, next to a processor that only clears its
// buffer (the floor every plug-in pays). The names follow "ProcessBlock/<kind>/<block size>";
// BenchmarkMain prints each kind's cost as a multiple of the floor's.

#include "BenchHost.h"
#include "BenchSubjects.h"
#include "BenchmarkRatios.h"

#include <benchmark/benchmark.h>

namespace
{
void reportRate (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    // How many times faster than real time one instance runs.
    state.counters["x_realtime"] = benchmark::Counter (blockSize / tzbench::BenchHost::sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void floorProcessor (benchmark::State& state)
{
    tzbench::FloorProcessor processor;
    tzbench::BenchHost host (processor, (int) state.range (0));
    host.processBlock();

    for (auto _ : state)
        host.processBlock();

    reportRate (state, host.getBlockSize());
}

// The default pattern with the fixed random sequence, or re-seeding from the system clock before
// every weighted choice, as the plug-in does in a host (its notes then differ from run to run, so
// it is measured beside the fixed sequence, not instead of it).
void defaultPattern (benchmark::State& state, tzbench::Plugin::Seed seed)
{
    tzbench::Plugin plugin (seed);
    tzbench::BenchHost host (*plugin.processor, (int) state.range (0));
    host.processBlock();

    for (auto _ : state)
        host.processBlock();

    reportRate (state, host.getBlockSize());
}

void busyPattern (benchmark::State& state)
{
    tzbench::Plugin plugin;
    plugin.makeBusy();

    tzbench::BenchHost host (*plugin.processor, (int) state.range (0));
    host.sendNotesEvery (2048);
    host.processBlock();

    std::int64_t block = 0;

    for (auto _ : state)
    {
        host.processBlock();

        // The message thread's share is kept out of the measurement.
        if ((++block & 255) == 0)
        {
            state.PauseTiming();
            plugin.applyQueuedKeys();
            state.ResumeTiming();
        }
    }

    reportRate (state, host.getBlockSize());
}

void blockSizes (benchmark::internal::Benchmark* b)
{
    for (const int size : tzbench::benchmarkBlockSizes)
        b->Arg (size);
}
} // namespace

BENCHMARK (floorProcessor)->Name ("ProcessBlock/floor")->Apply (blockSizes);
BENCHMARK_CAPTURE (defaultPattern, fixed, tzbench::Plugin::Seed::fixed)->Name ("ProcessBlock/default")->Apply (blockSizes);
BENCHMARK_CAPTURE (defaultPattern, reseeded, tzbench::Plugin::Seed::fromEntropy)->Name ("ProcessBlock/reseeded")->Apply (blockSizes);
BENCHMARK (busyPattern)->Name ("ProcessBlock/busy")->Apply (blockSizes);
