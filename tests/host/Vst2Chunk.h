#pragma once

// The state chunk of a VST2 plug-in as a host reads it, for the single-purpose fst-based hosts.

#include <fst/aeffectx.h>

#include <chrono>
#include <string>
#include <thread>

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
