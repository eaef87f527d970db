// tz_block_instructions: the instructions one processBlock executes, per kind of processor and
// block size, counted by valgrind's callgrind. Unlike a clock, the count is the same on a busy
// machine run after run, so it shows a change of a few instructions per block and where a
// block's cost goes.
//
//   build/benchmarks/tz_block_instructions [--blocks N] [--keep DIR]
//
// It runs itself under callgrind (valgrind must be on the PATH), plays N blocks (default 4096)
// of each kind at each size after a warm-up, counts only the processBlock calls, and prints the
// instructions per block, the note-ons per block, the same ratios the benchmark prints, and the
// cost above the floor split into a part per block and a part per step. Callgrind counts each
// round of a `rep stos` as an instruction, so the floor's clear of a large block (which the C
// library does that way) counts far above its cost; only figures above the floor compare.
// --keep DIR leaves callgrind's file of each case in DIR, named by its case in the file's
// "desc: Trigger" line, for callgrind_annotate.

#include "BenchHost.h"
#include "BenchSubjects.h"

#include <juce_events/juce_events.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
constexpr const char* kinds[] { "floor", "default", "busy" };
constexpr int warmUpBlocks = 64;

int noteOnsIn (const juce::MidiBuffer& midi)
{
    int count = 0;
    for (const auto metadata : midi)
        if (metadata.numBytes >= 3 && (metadata.data[0] & 0xf0) == 0x90 && metadata.data[2] > 0)
            ++count;
    return count;
}

// Inside callgrind: plays one case with only the processBlock calls counted, then has callgrind
// write that count out under the case's name.
void measureCase (const std::string& kind, int blockSize, int blocks)
{
    tzbench::FloorProcessor floor;
    std::unique_ptr<tzbench::Plugin> plugin;
    juce::AudioProcessor* processor = &floor;

    if (kind != "floor")
    {
        plugin = std::make_unique<tzbench::Plugin>();
        if (kind == "busy")
            plugin->makeBusy();
        processor = plugin->processor.get();
    }

    tzbench::BenchHost host (*processor, blockSize);
    if (kind == "busy")
        host.sendNotesEvery (2048);

    for (int b = 0; b < warmUpBlocks; ++b)
        host.processBlock();

    long noteOns = 0;
    for (int b = 0; b < blocks; ++b)
    {
        CALLGRIND_TOGGLE_COLLECT;
        host.processBlock();
        CALLGRIND_TOGGLE_COLLECT;

        noteOns += noteOnsIn (host.getMidiOut());
        if (kind == "busy" && ((b + 1) & 255) == 0)
            plugin->applyQueuedKeys();
    }

    const auto name = kind + "/" + std::to_string (blockSize);
    CALLGRIND_DUMP_STATS_AT (name.c_str());
    std::printf ("case %s %d %d %ld\n", kind.c_str(), blockSize, blocks, noteOns);
    std::fflush (stdout);
}

int measureAll (int blocks)
{
    if (! RUNNING_ON_VALGRIND)
    {
        std::fprintf (stderr, "tz_block_instructions: --measure runs only under callgrind\n");
        return 2;
    }

    // The processor's set-up and timers expect the message thread, as in the benchmarks.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    for (const auto* kind : kinds)
        for (const int size : tzbench::benchmarkBlockSizes)
            measureCase (kind, size, blocks);
    return 0;
}

struct Result
{
    double instructionsPerBlock = 0.0;
    double noteOnsPerBlock = 0.0;
};

// kind -> block size -> result, from the child's "case" lines and callgrind's files.
using Results = std::map<std::string, std::map<int, Result>>;

bool readResults (const juce::String& childOutput, const juce::File& folder, Results& results)
{
    std::map<std::string, int> blocksOf;
    for (const auto& line : juce::StringArray::fromLines (childOutput))
    {
        const auto fields = juce::StringArray::fromTokens (line, " ", "");
        if (fields.size() == 5 && fields[0] == "case")
        {
            const int blocks = fields[3].getIntValue();
            blocksOf[(fields[1] + "/" + fields[2]).toStdString()] = blocks;
            results[fields[1].toStdString()][fields[2].getIntValue()].noteOnsPerBlock = fields[4].getDoubleValue() / blocks;
        }
    }

    int found = 0;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "callgrind.out.*"))
    {
        juce::String name, totals;
        for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        {
            if (line.startsWith ("desc: Trigger: Client Request: "))
                name = line.fromFirstOccurrenceOf ("Request: ", false, false).trim();
            else if (line.startsWith ("totals: "))
                totals = line.fromFirstOccurrenceOf ("totals: ", false, false).trim();
        }

        const auto blocks = blocksOf.find (name.toStdString());
        if (blocks == blocksOf.end() || totals.isEmpty())
            continue;

        const auto kind = name.upToFirstOccurrenceOf ("/", false, false).toStdString();
        const int size = name.fromFirstOccurrenceOf ("/", false, false).getIntValue();
        results[kind][size].instructionsPerBlock = totals.getLargeIntValue() / (double) blocks->second;
        ++found;
    }

    return found == (int) blocksOf.size() && found > 0;
}

void printResults (const Results& results)
{
    const auto floorRuns = results.find ("floor");
    if (floorRuns == results.end())
        return;

    std::printf ("processBlock instructions per block (callgrind), as a multiple of the floor (an empty\n"
                 "processor), and against the smallest block: whole, and with the floor taken out of both\n");
    std::printf ("%-8s %6s %12s %10s %8s %12s %10s %10s %10s\n", "kind", "block", "instr/block", "floor",
                 "ratio", "above floor", "x smallest", "x above", "notes/blk");

    for (const auto& [kind, bySize] : results)
    {
        if (kind == "floor" || bySize.empty())
            continue;

        const auto& [smallestSize, smallest] = *bySize.begin();
        const double aboveAtSmallest = smallest.instructionsPerBlock - floorRuns->second.at (smallestSize).instructionsPerBlock;

        for (const auto& [size, result] : bySize)
        {
            const double floorAtSize = floorRuns->second.at (size).instructionsPerBlock;
            const double above = result.instructionsPerBlock - floorAtSize;
            std::printf ("%-8s %6d %12.0f %10.0f %7.2fx %12.0f %9.2fx %9.2fx %10.4f\n", kind.c_str(), size,
                         result.instructionsPerBlock, floorAtSize, result.instructionsPerBlock / floorAtSize, above,
                         result.instructionsPerBlock / smallest.instructionsPerBlock,
                         aboveAtSmallest > 0.0 ? above / aboveAtSmallest : 0.0, result.noteOnsPerBlock);
        }
    }

    // Above the floor a block costs a fixed part plus a part per step it holds (every step of
    // these patterns plays a note): the two, solved from the smallest and the largest block.
    std::printf ("\nabove the floor, split into a part per block and a part per step (note-on), from the\n"
                 "smallest and the largest block\n");
    for (const auto& [kind, bySize] : results)
    {
        if (kind == "floor" || bySize.size() < 2)
            continue;

        const auto& [smallSize, small] = *bySize.begin();
        const auto& [largeSize, large] = *bySize.rbegin();
        const double aboveSmall = small.instructionsPerBlock - floorRuns->second.at (smallSize).instructionsPerBlock;
        const double aboveLarge = large.instructionsPerBlock - floorRuns->second.at (largeSize).instructionsPerBlock;
        const double stepsApart = large.noteOnsPerBlock - small.noteOnsPerBlock;
        if (stepsApart <= 0.0)
            continue;

        const double perStep = (aboveLarge - aboveSmall) / stepsApart;
        std::printf ("%-8s %8.0f instructions per block, %8.0f per step\n", kind.c_str(),
                     aboveSmall - small.noteOnsPerBlock * perStep, perStep);
    }
}

int runUnderCallgrind (int blocks, const juce::File& keepFolder)
{
    const auto folder = keepFolder != juce::File() ? keepFolder : juce::File::createTempFile ("tz-block-instructions");
    folder.createDirectory();
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "callgrind.out*"))
        old.deleteFile();

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess child;
    const juce::StringArray command { "valgrind", "-q", "--tool=callgrind", "--collect-atstart=no",
                                      "--callgrind-out-file=" + folder.getChildFile ("callgrind.out").getFullPathName(),
                                      self, "--measure", "--blocks", juce::String (blocks) };

    if (! child.start (command, juce::ChildProcess::wantStdOut))
    {
        std::fprintf (stderr, "tz_block_instructions: could not start valgrind\n");
        return 1;
    }

    const auto output = child.readAllProcessOutput();
    const bool finished = child.waitForProcessToFinish (-1) && child.getExitCode() == 0;

    Results results;
    const bool complete = finished && readResults (output, folder, results);
    if (complete)
        printResults (results);
    else
        std::fprintf (stderr, "tz_block_instructions: the run under callgrind failed\n%s", output.toRawUTF8());

    if (keepFolder == juce::File())
        folder.deleteRecursively();
    else
        std::printf ("callgrind files kept in %s\n", folder.getFullPathName().toRawUTF8());

    return complete ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    int blocks = 4096;
    bool measure = false;
    juce::File keepFolder;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--measure")
            measure = true;
        else if (arg == "--blocks" && i + 1 < argc)
            blocks = std::atoi (argv[++i]);
        else if (arg == "--keep" && i + 1 < argc)
            keepFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else
            blocks = 0;
    }

    if (blocks < 1)
    {
        std::fprintf (stderr, "usage: tz_block_instructions [--blocks N] [--keep DIR]\n");
        return 2;
    }

    return measure ? measureAll (blocks) : runUnderCallgrind (blocks, keepFolder);
}
