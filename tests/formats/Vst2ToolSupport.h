#pragma once

// What the single-purpose fst-based hosts share: loading the plug-in, reading files, failing with
// a message, and the state chunk as a host reads it.

#include <fst/aeffectx.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using PluginEntry = AEffect* (*) (audioMasterCallback);

inline int fail (const std::string& why)
{
    std::fprintf (stderr, "%s\n", why.c_str());
    return 1;
}

// The plug-in's entry, loaded for the life of the process; nullptr with the reason in `error`.
inline PluginEntry loadPluginEntry (const char* path, std::string& error)
{
    void* library = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        error = dlerror();
        return nullptr;
    }

    const auto entry = reinterpret_cast<PluginEntry> (dlsym (library, "VSTPluginMain"));
    if (entry == nullptr)
        error = "the plug-in has no VSTPluginMain";
    return entry;
}

inline std::string readFile (const char* path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
}

inline std::string chunkOf (AEffect* effect)
{
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
    return data != nullptr && size > 0 ? std::string (static_cast<const char*> (data), (size_t) size) : std::string();
}

// The state once the plug-in has taken in the parameter changes a host made from its own thread
// (the plug-in hands some of that work to its message thread).
inline std::string settledChunkOf (AEffect* effect)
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
