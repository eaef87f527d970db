// tzorvane-timing: plays the sequencer for a long stretch of simulated host time (one hour by
// default) with random block sizes, tempo changes and loops, and reports how far each note-on
// lies from the start its step should have, computed exactly from the host's positions.
// With --oracle it also replays the host's blocks through the step clock and through a walk of
// the same rule sample by sample, and checks that the two agree in every block.
// Exit status: 0 when every note-on is within one sample, no step is missed or doubled and (with
// --oracle) the clock agrees with its sample walk, 1 otherwise, 2 for a bad command line.

#include "Model/DivisionTable.h"
#include "TimingSession.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>

namespace
{
const char* const usageText =
    "usage: tzorvane-timing [--seconds S] [--seed N] [--division LABEL|all] [--swing 0..1]\n"
    "                       [--rate HZ] [--max-block N] [--oracle]\n"
    "Plays the sequencer under a simulated host with random block sizes (1 to --max-block),\n"
    "tempo changes (40 to 240 bpm) and loops, then measures every note-on against its step's\n"
    "ideal start.\n"
    "  --seconds S       simulated host time per division (default 3600)\n"
    "  --seed N          fixed seed for the host's choices and the sequencer; without it each run\n"
    "                    draws one and prints it\n"
    "  --division LABEL  clock division, e.g. 1/16 (default), 1/32T, 1/4D, or all\n"
    "  --swing V         swing parameter from 0 to 1 (default 0)\n"
    "  --rate HZ         sample rate (default 44100)\n"
    "  --max-block N     largest host block (default 4096)\n"
    "  --oracle          also replay every block through the step clock and through a walk of the\n"
    "                    same rule sample by sample, and count the blocks in which they disagree\n";

int usageError (const std::string& message)
{
    std::cerr << "tzorvane-timing: " << message << "\n" << usageText;
    return 2;
}

std::optional<double> number (const char* text, double low, double high)
{
    char* end = nullptr;
    const double value = std::strtod (text, &end);
    if (end == text || *end != 0 || ! std::isfinite (value) || value < low || value > high)
        return std::nullopt;
    return value;
}

int divisionRow (const std::string& label)
{
    for (int row = 0; row < tzNumDivisions; ++row)
        if (label == tzDivisionAt (row).label)
            return row;
    return -1;
}

void printResult (const char* label, const tztiming::Result& r, bool withOracle)
{
    std::printf ("%-6s %9lld %9lld %8lld %9.6f %9lld %9lld %9lld %7lld %7lld %7lld",
                 label, (long long) r.idealSteps, (long long) r.noteOns, (long long) r.largestDistance, r.meanDistance,
                 (long long) r.early, (long long) r.exact, (long long) r.late, (long long) r.further,
                 (long long) r.missed, (long long) r.doubled);
    if (withOracle)
        std::printf (" %9lld %7lld", (long long) r.oracleSteps, (long long) r.oracleMismatches);
    std::printf ("  %s\n", r.withinOneSample() ? "ok" : "FAIL");
}
} // namespace

int main (int argc, char* argv[])
{
    tztiming::Settings settings;
    std::optional<std::uint64_t> seed;
    bool allDivisions = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h")
        {
            std::cout << usageText;
            return 0;
        }
        if (option == "--oracle")
        {
            settings.compareWithOracle = true;
            continue;
        }
        if (i + 1 >= argc)
            return usageError ("option " + option + " needs a value");

        const char* value = argv[++i];
        if (option == "--seconds")
        {
            const auto v = number (value, 1.0, 24.0 * 3600.0);
            if (! v) return usageError ("--seconds needs a number from 1 to 86400");
            settings.seconds = *v;
        }
        else if (option == "--seed")
        {
            const auto v = number (value, 0.0, 9.0e15);
            if (! v || *v != std::floor (*v)) return usageError ("--seed needs a whole number");
            seed = (std::uint64_t) *v;
        }
        else if (option == "--division")
        {
            allDivisions = std::string (value) == "all";
            settings.division = divisionRow (value);
            if (! allDivisions && settings.division < 0)
                return usageError (std::string ("unknown division '") + value + "'");
        }
        else if (option == "--swing")
        {
            const auto v = number (value, 0.0, 1.0);
            if (! v) return usageError ("--swing needs a number from 0 to 1");
            settings.swing = (float) *v;
        }
        else if (option == "--rate")
        {
            const auto v = number (value, 8000.0, 384000.0);
            if (! v) return usageError ("--rate needs a sample rate from 8000 to 384000");
            settings.sampleRate = *v;
        }
        else if (option == "--max-block")
        {
            const auto v = number (value, 1.0, 65536.0);
            if (! v || *v != std::floor (*v)) return usageError ("--max-block needs a whole number from 1 to 65536");
            settings.maxBlockSize = (int) *v;
        }
        else
        {
            return usageError ("unknown option '" + option + "'");
        }
    }

    settings.seed = seed ? *seed : (std::uint64_t) std::random_device {}() & 0xffffffffu;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    std::printf ("tzorvane-timing: %.0f s of host time per division at %.0f Hz, blocks of 1 to %d samples, swing %.2f, seed %llu\n",
                 settings.seconds, settings.sampleRate, settings.maxBlockSize, (double) settings.swing,
                 (unsigned long long) settings.seed);
    std::printf ("%-6s %9s %9s %8s %9s %9s %9s %9s %7s %7s %7s",
                 "div", "ideal", "note-ons", "largest", "mean", "-1", "0", "+1", "beyond", "missed", "doubled");
    if (settings.compareWithOracle)
        std::printf (" %9s %7s", "searched", "differ");
    std::printf ("\n");

    bool allWithin = true;
    tztiming::Result last;
    const auto started = std::chrono::steady_clock::now();

    for (int row = 0; row < tzNumDivisions; ++row)
    {
        if (! allDivisions && row != settings.division)
            continue;

        auto one = settings;
        one.division = row;
        last = tztiming::run (one);
        printResult (tzDivisionAt (row).label, last, settings.compareWithOracle);
        allWithin = allWithin && last.withinOneSample();
    }

    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::printf ("host per division: %lld blocks, %d tempo changes, %d loop jumps (last division shown)\n",
                 (long long) last.blocks, last.tempoChanges, last.loopJumps);
    const char* oracleVerdict = settings.compareWithOracle ? ", the clock's search and its sample walk agree in every block" : "";
    if (allWithin)
        std::printf ("PASS: every note-on within 1 sample of its ideal start, no step missed or doubled%s (%.1f s)\n", oracleVerdict, elapsed);
    else
        std::printf ("FAIL: a note-on lies further than 1 sample from its ideal start, a step was missed or doubled%s (%.1f s)\n",
                     settings.compareWithOracle ? ", or the search and the sample walk differ" : "", elapsed);
    return allWithin ? 0 : 1;
}
