// A minimal VST 2.4 host, built on Debian's fst.h (an independent description of the interface,
// not the project's own headers), that loads the built plug-in and checks what a host sees.
//
// Usage: tz_vst2_host_tests <path to TZ-Orvane_free.so> [gtest options]

#include <fst/aeffectx.h>

#include "../support/StepGrid.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::string pluginPath;

// fst.h gives these opcodes placeholder numbers because it has not established them, so the host
// spells out the 2.4 numbers itself.
enum HostSideOpcodes
{
    opSetBypass                = 44,
    opGetTailSize              = 52,
    opGetNumMidiInputChannels  = 78,
    opGetNumMidiOutputChannels = 79
};

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

//==============================================================================
// What the plug-in told the host. The callback has no context pointer (and is first called
// before the AEffect exists), so the host state is global.
struct SentMidi
{
    int block;
    int deltaFrames;
    std::array<unsigned char, 3> bytes;
};

struct HostState
{
    std::mutex lock;
    VstTimeInfo time {};
    int currentBlock = -1;
    std::vector<SentMidi> sent;
    int wantMidiCalls = 0;
};

HostState& hostState()
{
    static HostState state;
    return state;
}

// What the host answers to audioMasterGetTime for the next block: the sample position, the
// tempo, the musical position that follows from them and the flags given.
void setHostTime (double samplePos, double tempo, VstInt32 flags)
{
    auto& t = hostState().time;
    t = {};
    t.samplePos = samplePos;
    t.sampleRate = sampleRate;
    t.tempo = tempo;
    t.ppqPos = samplePos / sampleRate * tempo / 60.0;
    t.flags = flags;
}

VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void* ptr, float)
{
    auto& host = hostState();

    switch (opcode)
    {
        case audioMasterVersion:                return kVstVersion;
        case audioMasterGetTime:                return (VstIntPtr) &host.time;
        case audioMasterGetSampleRate:          return (VstIntPtr) sampleRate;
        case audioMasterGetBlockSize:           return blockSize;
        case audioMasterGetCurrentProcessLevel: return kVstProcessLevelRealtime;

        case audioMasterWantMidi:
        {
            const std::lock_guard<std::mutex> guard (host.lock);
            ++host.wantMidiCalls;
            return 1;
        }

        case audioMasterProcessEvents:
        {
            const auto* events = static_cast<const VstEvents*> (ptr);
            const std::lock_guard<std::mutex> guard (host.lock);

            for (int i = 0; i < events->numEvents; ++i)
            {
                const auto* e = events->events[i];

                if (e != nullptr && e->type == kVstMidiType)
                {
                    const auto* midi = reinterpret_cast<const VstMidiEvent*> (e);
                    host.sent.push_back ({ host.currentBlock, midi->deltaFrames,
                                           { midi->midiData[0], midi->midiData[1], midi->midiData[2] } });
                }
            }

            return 1;
        }

        case audioMasterCanDo:
        {
            static const char* const supported[] = { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                                     "receiveVstEvents", "receiveVstMidiEvent" };
            const auto* what = static_cast<const char*> (ptr);
            return std::any_of (std::begin (supported), std::end (supported),
                                [what] (const char* s) { return std::strcmp (s, what) == 0; }) ? 1 : 0;
        }

        default:
            return 0;
    }
}

//==============================================================================
using PluginEntry = AEffect* (*) (audioMasterCallback);

PluginEntry findEntry()
{
    // Loaded once and kept for the life of the process, as hosts commonly do.
    static void* library = dlopen (pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return nullptr;

    if (auto* entry = dlsym (library, "VSTPluginMain"))
        return reinterpret_cast<PluginEntry> (entry);

    return reinterpret_cast<PluginEntry> (dlsym (library, "main"));
}

// One plug-in instance, opened and closed the way a host does it.
class Plugin
{
public:
    Plugin()
    {
        if (const auto entry = findEntry())
            effect = entry (hostCallback);

        if (effect != nullptr)
            dispatch (effOpen);
    }

    ~Plugin()
    {
        if (effect == nullptr)
            return;

        if (resumed)
            dispatch (effMainsChanged, 0, 0);

        dispatch (effClose);
    }

    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    std::string text (int opcode, int index = 0)
    {
        char buffer[256] = {};
        dispatch (opcode, index, 0, buffer);
        return buffer;
    }

    std::string chunk()
    {
        void* data = nullptr;
        const auto size = dispatch (effGetChunk, 0, 0, &data);
        return (data != nullptr && size > 0) ? std::string (static_cast<const char*> (data), (size_t) size)
                                             : std::string();
    }

    void resume()
    {
        dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
        resumed = true;
    }

    AEffect* effect = nullptr;

private:
    bool resumed = false;
};

constexpr int fourCC (char a, char b, char c, char d)
{
    return (int) (((unsigned) (unsigned char) a << 24) | ((unsigned) (unsigned char) b << 16)
                  | ((unsigned) (unsigned char) c << 8) | (unsigned) (unsigned char) d);
}

const char* const parameterNames[] = {
    "Seq Type",
    "Hexa Pitch0", "Hexa Pitch1", "Hexa Pitch2", "Hexa Pitch3", "Hexa Pitch4", "Hexa Pitch5", "Hexa Pitch6",
    "Hexa StepBehave1", "Hexa StepBehave2", "Hexa StepBehave3", "Hexa StepBehave4", "Hexa StepBehave5",
    "Hexa Step 0 Behave1", "Hexa Step 0 Behave2", "Hexa Step 0 Behave3", "Hexa Step 0 Behave4",
    "Hexa Step 0 Behave5", "Hexa Step 0 Behave6", "Hexa Step 0 Behave7",
    "Hexa KnobRange1", "Hexa KnobRange2", "Hexa KnobRange3", "Hexa KnobRange4", "Hexa KnobRange5",
    "Hexa VeloRange1", "Hexa VeloRange2", "Hexa GateRange1", "Hexa GateRange2", "Hexa Prob",
    "Pattern Snapshot", "Chainer OnOff", "Chainer Size", "Chainer Speed",
    "Chainer Step1", "Chainer Step2", "Chainer Step3", "Chainer Step4",
    "Chainer Step5", "Chainer Step6", "Chainer Step7", "Chainer Step8",
    "Chainer Step9", "Chainer Step10", "Chainer Step11", "Chainer Step12",
    "Chainer Step13", "Chainer Step14", "Chainer Step15", "Chainer Step16",
    "MidiInput OnOff", "Midi Mute", "Global Oct", "Transpose", "Swing", "Root Note", "Note Scale", "Global Clock"
};

constexpr int numParameters = 58;
static_assert (std::size (parameterNames) == numParameters);

class Vst2Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* loadError = dlerror();
        ASSERT_NE (plugin.effect, nullptr) << "could not instantiate " << pluginPath << ": "
                                           << (loadError != nullptr ? loadError : "VSTPluginMain returned nothing");
    }

    Plugin plugin;
};
} // namespace

//==============================================================================
TEST_F (Vst2Host, EffectDescribesAStereoSynthWithChunks)
{
    const auto& e = *plugin.effect;

    EXPECT_EQ (e.magic, kEffectMagic);
    EXPECT_EQ (e.uniqueID, fourCC ('T', 'z', '2', '4'));
    EXPECT_EQ (e.version, 0x10105);
    EXPECT_EQ (e.numParams, numParameters);
    EXPECT_EQ (e.numInputs, 0);
    EXPECT_EQ (e.numOutputs, 2);
    EXPECT_NE (e.processReplacing, nullptr);

    for (const auto flag : { effFlagsHasEditor, effFlagsCanReplacing, effFlagsProgramChunks, effFlagsIsSynth })
        EXPECT_NE (e.flags & flag, 0) << "flag " << flag;

    // Processing is single precision only; a host seeing this flag would call processDoubleReplacing.
    EXPECT_EQ (e.flags & effFlagsCanDoubleReplacing, 0);
}

TEST_F (Vst2Host, DispatcherAnswersIdentityVersionsAndMidiChannels)
{
    EXPECT_EQ (plugin.text (effGetEffectName), "TZ-Orvane_free");
    EXPECT_EQ (plugin.text (effGetProductString), "TZ-Orvane_free");
    EXPECT_EQ (plugin.text (effGetVendorString), "Velmora");

    // JUCE passes versions with a major number from 1 to 100 through unchanged.
    EXPECT_EQ (plugin.dispatch (effGetVendorVersion), 0x10105);
    EXPECT_EQ (plugin.dispatch (effGetVstVersion), 2400);
    EXPECT_EQ (plugin.dispatch (effGetPlugCategory), kPlugCategSynth);

    EXPECT_EQ (plugin.dispatch (opGetNumMidiInputChannels), 16);
    EXPECT_EQ (plugin.dispatch (opGetNumMidiOutputChannels), 16);

    // By the VST convention 0 means "no answer, use the host's default" and 1 means "no tail".
    // JUCE 7.0.5 answers getTailLengthSeconds() * sample rate, so a zero-length tail reaches the
    // host as 0.
    EXPECT_EQ (plugin.dispatch (opGetTailSize), 0);

    // Bypass is accepted in both directions.
    EXPECT_EQ (plugin.dispatch (opSetBypass, 0, 1), 1);
    EXPECT_EQ (plugin.dispatch (opSetBypass, 0, 0), 1);
}

TEST_F (Vst2Host, CanDoAnswers)
{
    struct Case
    {
        const char* what;
        VstIntPtr expected;   // 1 yes, -1 no, 0 don't know
    };

    const Case cases[] = {
        { "receiveVstEvents", 1 },
        { "receiveVstMidiEvent", 1 },
        { "receiveVstMidiEvents", 1 },
        { "sendVstEvents", 1 },
        { "sendVstMidiEvent", 1 },
        { "sendVstMidiEvents", 1 },
        { "receiveVstTimeInfo", 1 },
        { "bypass", 1 },
        { "offline", 0 },   // a capability it does not have must not be claimed
    };

    for (const auto& c : cases)
        EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, const_cast<char*> (c.what)), c.expected) << c.what;
}

// JUCE 7.0.5 copies up to 32 characters of the name into effGetParamName (not the historical
// 8-character kVstMaxParamStrLen) and up to 24 of the label and of the value text into
// effGetParamLabel and effGetParamDisplay, so hosts get the full strings. It does not answer
// effGetParameterProperties.
TEST_F (Vst2Host, ParameterNamesInHostOrder)
{
    ASSERT_EQ (plugin.effect->numParams, numParameters);

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (plugin.text (effGetParamName, i), parameterNames[i]) << "parameter " << i;
}

// What a host shows for a value (display and label) and what typing a text into its field sets.
// The rows cover every parameter index; values are in the parameter's own units, which the host
// sees divided by the range end.
TEST_F (Vst2Host, ParameterTextAndLabelRoundTripThroughTheHost)
{
    struct Row
    {
        int first, last;
        float end;
        float value;
        const char* display;
        const char* label;
        const char* typed;
        float typedValue;
    };

    const Row rows[] {
        { 0, 0, 4, 4, "HEXA", "", "type 2", 1 },
        { 1, 7, 12, 7, "G", "", "c#", 1 },
        { 1, 7, 12, 12, "C+1", "", "Eb", 3 },
        { 8, 24, 1, 0.35f, "35", "%", "80 %", 0.8f },
        { 25, 26, 1, 1, "127", "", "64", 64.0f / 127.0f },
        { 27, 29, 1, 0.5f, "50", "%", "5%", 0.05f },
        { 30, 30, 11, 11, "12", "", "3", 2 },
        { 31, 31, 1, 1, "On", "", "off", 0 },
        { 32, 32, 15, 3, "4", "", "16", 15 },
        { 33, 33, 5, 1, "8", "steps", "16", 2 },
        { 34, 49, 11, 0, "1", "", "12", 11 },
        { 50, 51, 1, 0, "Off", "", "On", 1 },
        { 52, 52, 5, 0, "-2", "oct", "+1", 3 },
        { 53, 53, 24, 15, "+3", "st", "-12 st", 0 },
        { 54, 54, 1, 0.35f, "35", "%", "100", 1 },
        { 55, 55, 12, 1, "C#", "", "Bb", 10 },
        { 56, 56, 23, 1, "Major", "", "harmonic minor", 4 },
        { 57, 57, 17, 10, "1/8D", "", "1/16", 5 },
        { 57, 57, 17, 5, "1/16", "", "1/64D", 1 },
    };

    std::set<int> covered;
    auto* e = plugin.effect;

    for (const auto& row : rows)
    {
        for (int i = row.first; i <= row.last; ++i)
        {
            SCOPED_TRACE (std::string (parameterNames[i]) + " at " + std::to_string (row.value));
            covered.insert (i);

            e->setParameter (e, i, row.value / row.end);
            EXPECT_EQ (plugin.text (effGetParamDisplay, i), row.display);
            EXPECT_EQ (plugin.text (effGetParamLabel, i), row.label);

            EXPECT_EQ (plugin.dispatch (effString2Parameter, i, 0, const_cast<char*> (row.typed)), 1);
            EXPECT_NEAR (e->getParameter (e, i), row.typedValue / row.end, 1.0e-6f) << "typed " << row.typed;
        }
    }

    EXPECT_EQ ((int) covered.size(), numParameters);
}

TEST_F (Vst2Host, ChunkRoundTripRestoresParameters)
{
    constexpr int swing = 54;
    ASSERT_STREQ (parameterNames[swing], "Swing");

    auto* e = plugin.effect;
    e->setParameter (e, swing, 0.3f);
    ASSERT_NEAR (e->getParameter (e, swing), 0.3f, 1.0e-6f);

    const auto saved = plugin.chunk();
    ASSERT_GT (saved.size(), 4u);
    EXPECT_EQ (saved.substr (0, 4), "VC2!");

    e->setParameter (e, swing, 0.9f);
    ASSERT_NEAR (e->getParameter (e, swing), 0.9f, 1.0e-6f);

    std::string copy = saved;   // the host owns the bytes it passes back
    plugin.dispatch (effSetChunk, 0, (VstIntPtr) copy.size(), copy.data());

    EXPECT_NEAR (e->getParameter (e, swing), 0.3f, 1.0e-4f);
    EXPECT_EQ (plugin.chunk(), saved);
}

// The value of one attribute of one element of the state document inside a chunk, as text.
static std::string chunkAttribute (const std::string& chunk, const std::string& element, const std::string& attribute)
{
    const auto start = chunk.find ("<" + element + " ");
    if (start == std::string::npos)
        return {};
    const auto end = chunk.find ('>', start);
    const auto key = chunk.find (" " + attribute + "=\"", start);
    if (key == std::string::npos || key > end)
        return {};
    const auto valueStart = key + attribute.size() + 3;
    return chunk.substr (valueStart, chunk.find ('"', valueStart) - valueStart);
}

// A host opening a project builds a fresh instance and hands it the stored chunk on its own
// thread (JUCE's Linux VST2 wrapper passes it on there, not on the message thread). Every pattern
// must come back as it was saved, also once the plug-in's message thread has had time to act.
TEST_F (Vst2Host, ReopeningAProjectKeepsEveryPattern)
{
    constexpr int pitch0 = 1, pattern = 30;
    ASSERT_STREQ (parameterNames[pitch0], "Hexa Pitch0");
    ASSERT_STREQ (parameterNames[pattern], "Pattern Snapshot");

    for (int run = 0; run < 5; ++run)
    {
        // The user edits pattern 1, then pattern 6, a moment apart.
        auto* e = plugin.effect;
        const auto pause = [] { std::this_thread::sleep_for (std::chrono::milliseconds (20)); };
        e->setParameter (e, pattern, 0.0f);
        pause();
        e->setParameter (e, pitch0, 3.0f / 12.0f);
        e->setParameter (e, pattern, 5.0f / 11.0f);
        pause();
        e->setParameter (e, pitch0, 9.0f / 12.0f);
        const auto saved = plugin.chunk();
        ASSERT_EQ (chunkAttribute (saved, "snap1", "hexa_pitch_step0"), "0.25");
        ASSERT_EQ (chunkAttribute (saved, "snap6", "hexa_pitch_step0"), "0.75");

        Plugin reopened;
        ASSERT_NE (reopened.effect, nullptr);
        std::string copy = saved;
        reopened.dispatch (effSetChunk, 0, (VstIntPtr) copy.size(), copy.data());
        std::this_thread::sleep_for (std::chrono::milliseconds (50));

        const auto again = reopened.chunk();
        EXPECT_EQ (chunkAttribute (again, "snap1", "hexa_pitch_step0"), "0.25") << "run " << run;
        EXPECT_EQ (chunkAttribute (again, "snap6", "hexa_pitch_step0"), "0.75") << "run " << run;
        EXPECT_EQ (again, saved) << "run " << run;
    }
}

TEST_F (Vst2Host, StoppingTheTransportSendsNoteOffsForEveryNote)
{
    {
        const std::lock_guard<std::mutex> guard (hostState().lock);
        hostState().sent.clear();
        hostState().wantMidiCalls = 0;
    }

    plugin.resume();

    {
        // Old hosts only deliver MIDI to plug-ins that ask for it when resumed.
        const std::lock_guard<std::mutex> guard (hostState().lock);
        EXPECT_GE (hostState().wantMidiCalls, 1);
    }

    constexpr double tempo = 120.0;
    constexpr double barsToPlay = 2.0;
    const int playingBlocks = (int) std::ceil (barsToPlay * 4.0 * 60.0 / tempo * sampleRate / blockSize);

    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    float* inputs[] = { nullptr, nullptr };
    float peak = 0.0f;

    auto runBlock = [&] (int block, double samplePos, bool playing, bool changed)
    {
        setHostTime (samplePos, tempo, kVstPpqPosValid | kVstTempoValid | (playing ? kVstTransportPlaying : 0)
                                           | (changed ? kVstTransportChanged : 0));

        {
            const std::lock_guard<std::mutex> guard (hostState().lock);
            hostState().currentBlock = block;
        }

        // Garbage in the buffers: a replacing process must overwrite all of it.
        std::fill (left.begin(), left.end(), 1.0f);
        std::fill (right.begin(), right.end(), -1.0f);

        plugin.effect->processReplacing (plugin.effect, inputs, outputs, blockSize);

        for (const auto* channel : outputs)
            for (int i = 0; i < blockSize; ++i)
                peak = std::max (peak, std::abs (channel[i]));
    };

    for (int block = 0; block < playingBlocks; ++block)
        runBlock (block, (double) block * blockSize, true, block == 0);

    const double stopPosition = (double) playingBlocks * blockSize;
    runBlock (playingBlocks, stopPosition, false, true);
    runBlock (playingBlocks + 1, stopPosition, false, false);

    std::set<int> notesReleased;
    {
        const std::lock_guard<std::mutex> guard (hostState().lock);

        for (const auto& m : hostState().sent)
        {
            if (m.block != playingBlocks + 1)
                continue;

            EXPECT_GE (m.deltaFrames, 0);
            EXPECT_LT (m.deltaFrames, blockSize);

            if (m.bytes[0] == 0x80 && m.bytes[2] == 0)
                notesReleased.insert (m.bytes[1]);
        }
    }

    EXPECT_EQ (notesReleased.size(), 128u) << "note-offs on channel 1 in the second stopped block";
    EXPECT_EQ (peak, 0.0f);
}

// No position means not playing (as in the VST3 build): a transport that rolls without a musical
// position plays nothing, so there is nothing to end when it stops; a position makes it play.
TEST_F (Vst2Host, ARollingTransportWithoutAMusicalPositionPlaysNothing)
{
    {
        const std::lock_guard<std::mutex> guard (hostState().lock);
        hostState().sent.clear();
    }
    plugin.resume();

    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    float* inputs[] = { nullptr, nullptr };

    const auto sentIn = [] (int firstBlock, int endBlock)
    {
        const std::lock_guard<std::mutex> guard (hostState().lock);
        return std::count_if (hostState().sent.begin(), hostState().sent.end(),
                              [&] (const SentMidi& m) { return m.block >= firstBlock && m.block < endBlock; });
    };

    constexpr double tempo = 120.0;
    for (int block = 0; block < 100; ++block)
    {
        // Rolling without a position, stopped, then rolling with one.
        const bool rolling = block < 60 || block >= 70;
        setHostTime ((double) block * blockSize, tempo,
                     kVstTempoValid | (rolling ? kVstTransportPlaying : 0) | (block >= 70 ? kVstPpqPosValid : 0));
        {
            const std::lock_guard<std::mutex> guard (hostState().lock);
            hostState().currentBlock = block;
        }
        plugin.effect->processReplacing (plugin.effect, inputs, outputs, blockSize);
    }

    EXPECT_EQ (sentIn (0, 70), 0) << "sent while rolling without a position or after it stopped";
    EXPECT_GT (sentIn (70, 100), 0) << "nothing played once the host gave a position";
}

//==============================================================================
namespace
{
// Plays the plug-in block by block as a host does: the transport rolls from 0 at 120 bpm, a note
// from outside (channel 5, note 100) arrives before every block, and what comes out is kept with
// its absolute sample position.
class RollingHost
{
public:
    struct Event
    {
        long long sample;
        unsigned char status, data1, data2;
    };

    explicit RollingHost (Plugin& p) : plugin (p)
    {
        const std::lock_guard<std::mutex> guard (hostState().lock);
        hostState().sent.clear();
    }

    // Runs one block, single or double precision, and returns what the plug-in sent in it.
    std::vector<Event> block (bool doublePrecision = false)
    {
        sendIncomingNote();

        setHostTime ((double) position, tempo,
                     kVstPpqPosValid | kVstTempoValid | kVstTransportPlaying | (position == 0 ? kVstTransportChanged : 0));

        const int index = (int) (position / blockSize);
        {
            const std::lock_guard<std::mutex> guard (hostState().lock);
            hostState().currentBlock = index;
        }

        if (doublePrecision)
        {
            std::vector<double> left (blockSize, 1.0), right (blockSize, -1.0);
            double* outputs[] = { left.data(), right.data() };
            double* inputs[] = { nullptr, nullptr };
            plugin.effect->processDoubleReplacing (plugin.effect, inputs, outputs, blockSize);
        }
        else
        {
            std::vector<float> left (blockSize, 1.0f), right (blockSize, -1.0f);
            float* outputs[] = { left.data(), right.data() };
            float* inputs[] = { nullptr, nullptr };
            plugin.effect->processReplacing (plugin.effect, inputs, outputs, blockSize);
        }

        std::vector<Event> events;
        {
            const std::lock_guard<std::mutex> guard (hostState().lock);
            for (const auto& m : hostState().sent)
                if (m.block == index)
                    events.push_back ({ position + m.deltaFrames, m.bytes[0], m.bytes[1], m.bytes[2] });
        }

        for (const auto& e : events)
        {
            if (e.status == 0x90 && e.data2 > 0)
                ++sounding[e.data1];
            else if ((e.status == 0x80 || e.status == 0x90) && sounding[e.data1] > 0)
                --sounding[e.data1];
        }

        position += blockSize;
        return events;
    }

    std::set<int> soundingNotes() const
    {
        std::set<int> notes;
        for (int n = 0; n < 128; ++n)
            if (sounding[(size_t) n] > 0)
                notes.insert (n);
        return notes;
    }

    static long long nextStepStart (long long from) { return stepgrid::nextStepStart (from, sampleRate, tempo); }

    long long position = 0;
    static constexpr double tempo = 120.0;

private:
    void sendIncomingNote()
    {
        VstMidiEvent note {};
        note.type = kVstMidiType;
        note.byteSize = sizeof (VstMidiEvent);
        note.deltaFrames = 7;
        note.midiData[0] = 0x94;
        note.midiData[1] = 100;
        note.midiData[2] = 90;

        std::vector<unsigned char> storage (sizeof (VstEvents) + sizeof (VstEvent*));
        auto* events = reinterpret_cast<VstEvents*> (storage.data());
        events->numEvents = 1;
        events->events[0] = reinterpret_cast<VstEvent*> (&note);
        plugin.dispatch (effProcessEvents, 0, 0, events);
    }

    Plugin& plugin;
    std::array<int, 128> sounding {};
};
} // namespace

// Hosts that get "bypass" from canDo bypass the plug-in and keep calling process.
TEST_F (Vst2Host, SoftBypassEndsSoundingNotesSendsNothingElseAndPlaysOnAtTheNextStep)
{
    constexpr int gateRange1 = 27, gateRange2 = 28;
    ASSERT_STREQ (parameterNames[gateRange1], "Hexa GateRange1");
    ASSERT_STREQ (parameterNames[gateRange2], "Hexa GateRange2");

    ASSERT_EQ (plugin.dispatch (effCanDo, 0, 0, const_cast<char*> ("bypass")), 1);
    plugin.resume();
    // The longest gate: every note still sounds in the block after its note-on.
    plugin.effect->setParameter (plugin.effect, gateRange1, 1.0f);
    plugin.effect->setParameter (plugin.effect, gateRange2, 1.0f);

    RollingHost host (plugin);
    const auto fromOutside = [] (const RollingHost::Event& e) { return (e.status & 0x0F) != 0 || e.data1 == 100; };

    for (int b = 0; b < 16 || host.soundingNotes().empty(); ++b)
    {
        ASSERT_LT (b, 64) << "no note sounding";
        for (const auto& e : host.block())
            EXPECT_FALSE (fromOutside (e)) << "incoming MIDI echoed while playing";
    }

    const auto soundingAtBypass = host.soundingNotes();
    ASSERT_EQ (plugin.dispatch (opSetBypass, 0, 1), 1);

    // Over two and more steps of bypass, alternating the single- and double-precision calls.
    for (int b = 0; b < 24; ++b)
    {
        const auto events = host.block (b % 2 == 1);
        SCOPED_TRACE ("bypassed block " + std::to_string (b));

        for (const auto& e : events)
        {
            EXPECT_FALSE (fromOutside (e)) << "incoming MIDI echoed";
            EXPECT_TRUE (b == 0 && e.status == 0x80 && soundingAtBypass.count (e.data1) == 1)
                << "sent " << (int) e.status << " " << (int) e.data1 << " at " << e.sample;
        }

        if (b == 0)
            EXPECT_TRUE (host.soundingNotes().empty()) << "a note still sounds after the first bypassed block";
    }

    ASSERT_EQ (plugin.dispatch (opSetBypass, 0, 0), 1);

    // Playing goes on at the next step boundary, then one note-on per step, in both precisions.
    auto expected = RollingHost::nextStepStart (host.position);
    int stepsHeard = 0;

    for (int b = 0; b < 32; ++b)
    {
        for (const auto& e : host.block (b % 3 == 2))
        {
            EXPECT_FALSE (fromOutside (e)) << "incoming MIDI echoed after bypass";

            if (e.status == 0x90 && e.data2 > 0)
            {
                EXPECT_NEAR ((double) e.sample, (double) expected, 1.0) << "note-on " << stepsHeard << " after bypass";
                expected = RollingHost::nextStepStart (expected + 1);
                ++stepsHeard;
            }
        }
    }

    EXPECT_GE (stepsHeard, 2);
}

//==============================================================================
namespace
{
long long residentKilobytes()
{
    long long kilobytes = -1;
    if (auto* status = std::fopen ("/proc/self/status", "r"))
    {
        char line[256];
        while (std::fgets (line, sizeof (line), status) != nullptr)
            if (std::sscanf (line, "VmRSS: %lld kB", &kilobytes) == 1)
                break;
        std::fclose (status);
    }
    return kilobytes;
}

void sendNoteOn (Plugin& plugin, int note)
{
    VstMidiEvent event {};
    event.type = kVstMidiType;
    event.byteSize = sizeof (VstMidiEvent);
    event.midiData[0] = 0x90;
    event.midiData[1] = (char) note;
    event.midiData[2] = 100;

    VstEvents events {};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*> (&event);
    plugin.dispatch (effProcessEvents, 0, 0, &events);
}
} // namespace

// An hour of host time, played as fast as the machine allows: in every block the host moves the
// pattern selector (a ramp) and the swing from the audio thread, MIDI keys switch patterns, and
// another thread moves both as well. Every pattern switch is an undo step; the history keeps
// within its budget however long the session runs, so the process's memory stays under a fixed
// ceiling instead of growing with the length of the session.
TEST_F (Vst2Host, AnHourOfAutomatingPatternsAndKeysKeepsMemoryUnderACeiling)
{
    constexpr int patternSnapshot = 30, midiInputOnOff = 50, swing = 54;
    constexpr long long ceilingKilobytes = 48 * 1024;
    ASSERT_STREQ (parameterNames[patternSnapshot], "Pattern Snapshot");
    ASSERT_STREQ (parameterNames[midiInputOnOff], "MidiInput OnOff");

    plugin.resume();
    auto* e = plugin.effect;
    e->setParameter (e, midiInputOnOff, 1.0f);

    constexpr double tempo = 120.0;
    const int blocks = (int) (3600.0 * sampleRate / blockSize);
    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    float* inputs[] = { nullptr, nullptr };

    // The two threads go in step: one change of each from the other thread every fourth block,
    // so the hour holds as many changes however fast or busy the machine is.
    std::atomic<int> played { 0 }, changed { 0 };
    std::thread automation ([&]
    {
        for (int k = 0; 4 * k < blocks; ++k)
        {
            while (played.load() < 4 * k)
                std::this_thread::sleep_for (std::chrono::microseconds (20));
            e->setParameter (e, patternSnapshot, (float) ((k * 5) % 12) / 11.0f);
            e->setParameter (e, swing, (float) (k % 90) / 100.0f);
            changed.store (k + 1);
        }
    });

    long long afterWarmUp = 0, peak = 0;
    for (int block = 0; block < blocks; ++block)
    {
        setHostTime ((double) block * blockSize, tempo,
                     kVstPpqPosValid | kVstTempoValid | kVstTransportPlaying | (block == 0 ? kVstTransportChanged : 0));

        while (changed.load() < block / 4)
            std::this_thread::sleep_for (std::chrono::microseconds (20));

        e->setParameter (e, patternSnapshot, (float) (block % 100) / 100.0f);
        e->setParameter (e, swing, (float) (block % 70) / 100.0f);
        if (block % 8 == 0)
            sendNoteOn (plugin, 36 + (block / 8) % 12);

        e->processReplacing (e, inputs, outputs, blockSize);
        played.store (block + 1);

        if (block % 4096 == 0)
        {
            const std::lock_guard<std::mutex> guard (hostState().lock);
            hostState().sent.clear();
        }

        if (block % (blocks / 20) == 0)
        {
            // The first twentieth builds the history up to its budget.
            const auto resident = residentKilobytes();
            if (block == blocks / 20)
                afterWarmUp = resident;
            peak = std::max (peak, resident);
            std::printf ("  %5.1f min of host time: %lld MB resident\n",
                         block * (double) blockSize / sampleRate / 60.0, resident / 1024);
            std::fflush (stdout);
        }
    }

    automation.join();
    const auto end = residentKilobytes();

    ASSERT_GT (afterWarmUp, 0);
    EXPECT_LT (std::max (peak, end), ceilingKilobytes)
        << "the process grew to " << std::max (peak, end) / 1024 << " MB";
    EXPECT_LT (end - afterWarmUp, 16 * 1024) << "it grew by " << (end - afterWarmUp) / 1024 << " MB after the warm-up";
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (argc > 1)
        pluginPath = argv[1];
    else if (const char* fromEnvironment = std::getenv ("TZ_VST2_PLUGIN"))
        pluginPath = fromEnvironment;

    if (pluginPath.empty())
    {
        std::fprintf (stderr, "usage: %s <plug-in .so> [gtest options]\n", argv[0]);
        return 2;
    }

    return RUN_ALL_TESTS();
}
