// Hands the built VST2 plug-in a preset file as the state chunk a host restores, then plays it as
// a host does, so what a preset plays can be judged from outside the plug-in.
//
// Usage: tz_vst2_play_preset <TZ-Orvane_free.so> <preset file> <chunk out> <bars>
//
// The chunk the plug-in gives back after the restore is written to <chunk out>, with its 8-byte
// header and terminating zero. The transport then rolls from position 0 at 120 bpm and 44.1 kHz
// in blocks of 512 samples for <bars> bars of four beats; every note-on within them is printed
// as "on <sample> <note> <velocity>", its sample counted from the start. The restored state must
// restore to itself in a second instance.

#include "Vst2ToolSupport.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr double tempo = 120.0;

VstTimeInfo timeInfo {};
long long blockStart = 0;
struct NoteOn
{
    long long sample;
    int note, velocity;
};
std::vector<NoteOn> noteOns;

VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
        case audioMasterVersion:        return kVstVersion;
        case audioMasterGetTime:        return (VstIntPtr) &timeInfo;
        case audioMasterGetSampleRate:  return (VstIntPtr) sampleRate;
        case audioMasterGetBlockSize:   return blockSize;
        case audioMasterWantMidi:       return 1;

        case audioMasterProcessEvents:
        {
            const auto* events = static_cast<const VstEvents*> (ptr);
            for (int i = 0; i < events->numEvents; ++i)
            {
                const auto* e = events->events[i];
                if (e == nullptr || e->type != kVstMidiType)
                    continue;

                const auto* midi = reinterpret_cast<const VstMidiEvent*> (e);
                const auto status = (unsigned char) midi->midiData[0];
                const auto velocity = (unsigned char) midi->midiData[2];
                if ((status & 0xf0) == 0x90 && velocity > 0)
                    noteOns.push_back ({ blockStart + midi->deltaFrames, (unsigned char) midi->midiData[1], velocity });
            }
            return 1;
        }

        default:
            return 0;
    }
}

void restore (AEffect* effect, std::string chunk)
{
    effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.size(), chunk.data(), 0.0f);
}

// The chunk a host stores: "VC2!", the text's length with its terminating zero (little-endian),
// the text and the zero.
std::string chunkHolding (const std::string& text)
{
    const auto length = (unsigned) text.size() + 1;
    std::string chunk = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        chunk += (char) ((length >> shift) & 0xff);
    return chunk + text + '\0';
}

struct Instance
{
    explicit Instance (PluginEntry entry) : effect (entry (hostCallback))
    {
        if (effect != nullptr)
            effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    }

    ~Instance()
    {
        if (effect != nullptr)
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    AEffect* effect;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
        return fail ("usage: tz_vst2_play_preset <plugin.so> <preset file> <chunk out> <bars>");

    const auto preset = readFile (argv[2]);
    if (preset.empty())
        return fail (std::string ("cannot read ") + argv[2]);

    std::string loadError;
    const auto entry = loadPluginEntry (argv[1], loadError);
    if (entry == nullptr)
        return fail (loadError);

    Instance instance (entry);
    auto* effect = instance.effect;
    if (effect == nullptr)
        return fail ("the plug-in gave no instance");

    restore (effect, chunkHolding (preset));
    const auto restored = settledChunkOf (effect);
    std::ofstream (argv[3], std::ios::binary) << restored;

    {
        Instance other (entry);
        restore (other.effect, restored);
        if (settledChunkOf (other.effect) != restored)
            return fail ("the restored state does not restore to itself");
    }

    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    float* inputs[] = { nullptr, nullptr };

    const long long total = std::llround (std::atof (argv[4]) * 4.0 * 60.0 / tempo * sampleRate);
    for (blockStart = 0; blockStart < total; blockStart += blockSize)
    {
        timeInfo = {};
        timeInfo.samplePos = (double) blockStart;
        timeInfo.sampleRate = sampleRate;
        timeInfo.tempo = tempo;
        timeInfo.ppqPos = (double) blockStart / sampleRate * tempo / 60.0;
        timeInfo.flags = kVstPpqPosValid | kVstTempoValid | kVstTransportPlaying | (blockStart == 0 ? kVstTransportChanged : 0);
        effect->processReplacing (effect, inputs, outputs, blockSize);
    }

    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);

    // The last block reaches past the bars asked for; what it plays there is not printed.
    for (const auto& on : noteOns)
        if (on.sample < total)
            std::printf ("on %lld %d %d\n", on.sample, on.note, on.velocity);
    return 0;
}
