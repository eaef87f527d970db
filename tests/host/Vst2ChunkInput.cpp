// Gives the built VST2 plug-in one state chunk read from a file, as a host restoring a project
// does, in a process of its own so that input which crashes the plug-in fails only its own case.
//
// Usage: tz_vst2_chunk_input <TZ-Orvane_free.so> <chunk file> refused|accepted
//
// Before the chunk the instance is given a state of its own (parameters away from their
// defaults). Afterwards every parameter must lie in 0 … 1; a refused chunk must leave the state
// byte for byte as it was, an accepted one must give a state that restores to itself.

#include <fst/aeffectx.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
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

std::string chunkOf (AEffect* effect)
{
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
    return data != nullptr && size > 0 ? std::string (static_cast<const char*> (data), (size_t) size) : std::string();
}

// The state once the plug-in has taken in the parameter changes a host made from its own thread
// (the plug-in hands some of that work to its message thread).
std::string settledChunkOf (AEffect* effect)
{
    auto chunk = chunkOf (effect);
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        auto again = chunkOf (effect);
        if (again == chunk)
            break;
        chunk = std::move (again);
    }
    return chunk;
}

int fail (const std::string& why)
{
    std::fprintf (stderr, "%s\n", why.c_str());
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
        return fail ("usage: tz_vst2_chunk_input <plugin.so> <chunk file> refused|accepted");

    const bool refused = std::strcmp (argv[3], "refused") == 0;

    std::ifstream in (argv[2], std::ios::binary);
    std::string input ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (! in.good() && ! in.eof())
        return fail (std::string ("cannot read ") + argv[2]);

    void* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return fail (dlerror());

    auto* entry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (dlsym (library, "VSTPluginMain"));
    AEffect* effect = entry != nullptr ? entry (hostCallback) : nullptr;
    if (effect == nullptr)
        return fail ("the plug-in gave no instance");

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);

    for (int i = 0; i < effect->numParams; i += 3)
        effect->setParameter (effect, i, (float) ((i * 37) % 101) / 100.0f);

    const auto before = settledChunkOf (effect);
    effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) input.size(), input.data(), 0.0f);
    const auto after = settledChunkOf (effect);

    int result = 0;
    for (int i = 0; i < effect->numParams && result == 0; ++i)
    {
        const float value = effect->getParameter (effect, i);
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            result = fail ("parameter " + std::to_string (i) + " out of range: " + std::to_string (value));
    }

    if (result == 0 && refused && after != before)
        result = fail ("a refused chunk changed the state");

    if (result == 0 && ! refused)
    {
        if (after == before)
            result = fail ("the chunk was not restored");

        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) after.size(), const_cast<char*> (after.data()), 0.0f);
        if (result == 0 && chunkOf (effect) != after)
            result = fail ("the restored state does not restore to itself");
    }

    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    if (result == 0)
        std::printf ("%s: %zu bytes, %s, state %s\n", argv[2], input.size(), refused ? "refused" : "accepted",
                     refused ? "unchanged" : "in range");
    return result;
}
