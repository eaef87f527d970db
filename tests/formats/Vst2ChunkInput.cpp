// Gives the built VST2 plug-in one state chunk read from a file, as a host restoring a project
// does, in a process of its own so that input which crashes the plug-in fails only its own case.
//
// Usage: tz_vst2_chunk_input <TZ-Orvane_free.so> <chunk file> refused|accepted [reference chunk]
//        tz_vst2_chunk_input <TZ-Orvane_free.so> --save <chunk file>
//            writes the state of its own that the instance is given (see below), for other
//            formats' tests to restore
//
// Before the chunk the instance is given a state of its own (parameters away from their
// defaults). Afterwards every parameter must lie in 0 … 1; a refused chunk must leave the state
// byte for byte as it was, an accepted one must give a state that restores to itself and, when
// a reference chunk is given, the state that the reference gives.

#include "Vst2ToolSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace
{
VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:        return kVstVersion;
        case audioMasterGetSampleRate:  return 44100;
        case audioMasterGetBlockSize:   return 512;
        default:                        return 0;
    }
}

// One instance, given a state of its own first (parameters away from their defaults).
struct Instance
{
    explicit Instance (PluginEntry entry)
        : effect (entry (hostCallback))
    {
        if (effect == nullptr)
            return;

        effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);

        // The pattern selection is left alone: a pattern switch the host makes is finished on
        // the plug-in's message thread, and a restore racing with it stores the live pattern
        // into one pattern or another, which would make the reference comparison a lottery.
        for (int i = 0; i < effect->numParams; i += 3)
        {
            char name[64] = {};
            effect->dispatcher (effect, effGetParamName, i, 0, name, 0.0f);
            if (std::strcmp (name, "Pattern Snapshot") != 0)
                effect->setParameter (effect, i, (float) ((i * 37) % 101) / 100.0f);
        }
        settledChunkOf (effect);
    }

    ~Instance()
    {
        if (effect != nullptr)
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    void restore (std::string chunk)
    {
        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.size(), chunk.data(), 0.0f);
    }

    AEffect* effect;
};

std::string whereTheyDiffer (const std::string& a, const std::string& b)
{
    const auto length = std::min (a.size(), b.size());
    const auto at = (size_t) (std::mismatch (a.begin() + 8, a.begin() + (std::ptrdiff_t) length, b.begin() + 8).first - a.begin());
    const auto from = at > 60 ? at - 60 : 0;
    return "at byte " + std::to_string (at) + ":\n  " + a.substr (from, 120) + "\n  " + b.substr (from, 120);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return fail ("usage: tz_vst2_chunk_input <plugin.so> <chunk file> refused|accepted [reference chunk]\n"
                     "       tz_vst2_chunk_input <plugin.so> --save <chunk file>");

    const bool save = std::strcmp (argv[2], "--save") == 0;

    const bool refused = std::strcmp (argv[3], "refused") == 0;
    const auto input = save ? std::string() : readFile (argv[2]);
    const auto reference = argc == 5 ? readFile (argv[4]) : std::string();

    std::string loadError;
    const auto entry = loadPluginEntry (argv[1], loadError);
    if (entry == nullptr)
        return fail (loadError);

    Instance instance (entry);
    auto* effect = instance.effect;
    if (effect == nullptr)
        return fail ("the plug-in gave no instance");

    const auto before = chunkOf (effect);
    if (save)
    {
        std::ofstream out (argv[3], std::ios::binary);
        out << before;
        return out.good() ? 0 : fail (std::string ("cannot write ") + argv[3]);
    }
    instance.restore (input);
    const auto after = settledChunkOf (effect);

    for (int i = 0; i < effect->numParams; ++i)
    {
        const float value = effect->getParameter (effect, i);
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            return fail ("parameter " + std::to_string (i) + " out of range: " + std::to_string (value));
    }

    if (refused)
    {
        if (after != before)
            return fail ("a refused chunk changed the state " + whereTheyDiffer (before, after));
    }
    else
    {
        if (after == before)
            return fail ("the chunk was not restored");

        instance.restore (after);
        if (const auto again = settledChunkOf (effect); again != after)
            return fail ("the restored state does not restore to itself: " + whereTheyDiffer (after, again));

        // The reference in an instance of the same history: what the input's numbers must read as.
        if (! reference.empty())
        {
            Instance other (entry);
            other.restore (reference);
            if (const auto expected = settledChunkOf (other.effect); expected != after)
                return fail ("the chunk did not give the state its reference gives: " + whereTheyDiffer (after, expected));
        }
    }

    std::printf ("%s: %zu bytes, %s\n", argv[2], input.size(), refused ? "refused, state unchanged" : "accepted, state in range");
    return 0;
}
