// A minimal VST3 host on the SDK interfaces that JUCE ships (never on JUCE's own hosting classes or
// on the plug-in's wrapper), that loads the built VST3 bundle and checks what hosts see: the
// parameter list, the values right after loading, the transport without a musical position, and
// process calls whose buffers do not match the buses.
//
// Usage: tz_vst3_host_tests <path to TZ-Orvane_free.vst3> [gtest options]
//        tz_vst3_host_tests <path> --list-parameters     prints "id title" for every parameter

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/common/memorystream.h"

#include "../support/StepGrid.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
std::string bundlePath;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double tempo = 120.0;

std::string toUtf8 (const Vst::String128 text)
{
    std::string s;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        s += text[i] < 128 ? (char) text[i] : '?';
    return s;
}

//==============================================================================
class HostApplication : public Vst::IHostApplication
{
public:
    HostApplication() { FUNKNOWN_CTOR }
    virtual ~HostApplication() { FUNKNOWN_DTOR }

    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const char text[] = "tz vst3 test host";
        for (size_t i = 0; i < sizeof (text); ++i)
            name[i] = (Vst::TChar) text[i];
        return kResultOk;
    }

    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kResultFalse;
    }

    DECLARE_FUNKNOWN_METHODS
};
IMPLEMENT_FUNKNOWN_METHODS (HostApplication, Vst::IHostApplication, Vst::IHostApplication::iid)

class EventList : public Vst::IEventList
{
public:
    EventList() { FUNKNOWN_CTOR events.reserve (1024); }
    virtual ~EventList() { FUNKNOWN_DTOR }

    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }

    tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
    {
        if (index < 0 || index >= (int32) events.size())
            return kInvalidArgument;
        e = events[(size_t) index];
        return kResultOk;
    }

    tresult PLUGIN_API addEvent (Vst::Event& e) override
    {
        events.push_back (e);
        return kResultOk;
    }

    std::vector<Vst::Event> events;

    DECLARE_FUNKNOWN_METHODS
};
IMPLEMENT_FUNKNOWN_METHODS (EventList, Vst::IEventList, Vst::IEventList::iid)

// What the controller tells the host of its own accord.
class ComponentHandler : public Vst::IComponentHandler
{
public:
    ComponentHandler() { FUNKNOWN_CTOR }
    virtual ~ComponentHandler() { FUNKNOWN_DTOR }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }

    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        edits.push_back ({ id, value });
        return kResultOk;
    }

    std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> edits;

    DECLARE_FUNKNOWN_METHODS
};
IMPLEMENT_FUNKNOWN_METHODS (ComponentHandler, Vst::IComponentHandler, Vst::IComponentHandler::iid)

//==============================================================================
IPluginFactory* factory()
{
    // Loaded once and kept for the life of the process, as hosts commonly do.
    static IPluginFactory* loaded = []() -> IPluginFactory*
    {
        const auto name = bundlePath.substr (bundlePath.find_last_of ('/', bundlePath.size() - 2) + 1);
        const auto stem = name.substr (0, name.find (".vst3"));
        const auto library = bundlePath + "/Contents/x86_64-linux/" + stem + ".so";
        auto* handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return nullptr;

        using ModuleEntry = bool (*) (void*);
        if (auto entry = reinterpret_cast<ModuleEntry> (dlsym (handle, "ModuleEntry")); entry == nullptr || ! entry (handle))
            return nullptr;

        using GetFactory = IPluginFactory* (*)();
        auto get = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
        return get != nullptr ? get() : nullptr;
    }();
    return loaded;
}

template <typename Interface>
Interface* queryFrom (FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (result);
}

struct NoteEvent
{
    long long sample;
    bool on;
    int pitch;
};

// One plug-in instance set up the way a host sets one up: the component and its controller
// connected, the controller told the component's state, every bus active, processing on.
class Plugin
{
public:
    Plugin()
    {
        auto* f = factory();
        if (f == nullptr)
            return;

        for (int32 i = 0; i < f->countClasses(); ++i)
        {
            PClassInfo info;
            if (f->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                void* obj = nullptr;
                if (f->createInstance (info.cid, Vst::IComponent::iid, &obj) == kResultOk)
                    component = static_cast<Vst::IComponent*> (obj);
                break;
            }
        }

        if (component == nullptr || component->initialize (&host) != kResultOk)
            return;

        TUID controllerId;
        if (component->getControllerClassId (controllerId) == kResultOk)
        {
            void* obj = nullptr;
            if (f->createInstance (controllerId, Vst::IEditController::iid, &obj) == kResultOk)
                controller = static_cast<Vst::IEditController*> (obj);
        }

        if (controller == nullptr || controller->initialize (&host) != kResultOk)
            return;
        controller->setComponentHandler (&handler);

        componentPoint = queryFrom<Vst::IConnectionPoint> (component);
        controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }

        // As hosts do after loading: the controller learns the component's state.
        MemoryStream state;
        if (component->getState (&state) == kResultOk)
        {
            state.seek (0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState (&state);
        }

        processor = queryFrom<Vst::IAudioProcessor> (component);
    }

    ~Plugin()
    {
        if (processing)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }
        if (processor != nullptr)
            processor->release();
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->setComponentHandler (nullptr);
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    bool loaded() const { return processor != nullptr && controller != nullptr; }

    void startProcessing()
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);

        for (const auto type : { Vst::kAudio, Vst::kEvent })
            for (const auto direction : { Vst::kInput, Vst::kOutput })
                for (int32 i = 0; i < component->getBusCount (type, direction); ++i)
                    component->activateBus (type, direction, i, true);

        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);
        processing = true;
    }

    // One block at `position` (in samples since the song start) under the given context; returns
    // the notes the plug-in sent, at their sample since the song start.
    std::vector<NoteEvent> process (Vst::ProcessContext* context, long long position,
                                    Vst::AudioBusBuffers* outputs, int32 numOutputs)
    {
        Vst::AudioBusBuffers noInput {};
        EventList in, out;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 0;
        data.numOutputs = numOutputs;
        data.inputs = &noInput;
        data.outputs = outputs;
        data.inputEvents = &in;
        data.outputEvents = &out;
        data.processContext = context;

        EXPECT_EQ (processor->process (data), kResultOk);

        std::vector<NoteEvent> notes;
        for (const auto& e : out.events)
        {
            if (e.type == Vst::Event::kNoteOnEvent && e.noteOn.velocity > 0.0f)
                notes.push_back ({ position + e.sampleOffset, true, e.noteOn.pitch });
            else if (e.type == Vst::Event::kNoteOffEvent || e.type == Vst::Event::kNoteOnEvent)
                notes.push_back ({ position + e.sampleOffset, false, e.noteOff.pitch });
            else
                ADD_FAILURE() << "unexpected event of type " << e.type;
        }
        return notes;
    }

    // A block with the one stereo output bus the plug-in declares.
    std::vector<NoteEvent> process (Vst::ProcessContext* context, long long position)
    {
        std::vector<float> left (blockSize), right (blockSize);
        float* channels[] { left.data(), right.data() };
        Vst::AudioBusBuffers output {};
        output.numChannels = 2;
        output.channelBuffers32 = channels;
        return process (context, position, &output, 1);
    }

    HostApplication host;
    ComponentHandler handler;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    bool processing = false;
};

// A rolling transport at `position` samples from the song start, with the musical position, the
// bar and the tempo a DAW gives.
Vst::ProcessContext rollingAt (long long position)
{
    Vst::ProcessContext c {};
    c.sampleRate = sampleRate;
    c.projectTimeSamples = position;
    c.continousTimeSamples = position;
    c.tempo = tempo;
    c.timeSigNumerator = c.timeSigDenominator = 4;
    c.projectTimeMusic = (double) position / sampleRate * tempo / 60.0;
    c.barPositionMusic = std::floor (c.projectTimeMusic / 4.0) * 4.0;
    c.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kProjectTimeMusicValid
              | Vst::ProcessContext::kBarPositionValid | Vst::ProcessContext::kTempoValid
              | Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kContTimeValid;
    return c;
}

long long nextStepStart (long long from) { return stepgrid::nextStepStart (from, sampleRate, tempo); }

class Vst3Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (factory(), nullptr) << "could not load the factory of " << bundlePath << ": " << dlerror();
        ASSERT_TRUE (plugin.loaded()) << "could not set up the component and its controller";
    }

    Plugin plugin;
};

// The ids hosts saved projects and automation with (the VST3 build of version 1.1.5): JUCE
// derives each from the parameter's id string (its hash without the sign bit), and Bypass has its
// fixed 'byps'.
const std::map<std::string, uint32> savedParameterIds {
    { "Seq Type", 1983185945u },
    { "Hexa Pitch0", 147779340u },
    { "Hexa Pitch1", 147779341u },
    { "Hexa Pitch2", 147779342u },
    { "Hexa Pitch3", 147779343u },
    { "Hexa Pitch4", 147779344u },
    { "Hexa Pitch5", 147779345u },
    { "Hexa Pitch6", 147779346u },
    { "Hexa StepBehave1", 692450049u },
    { "Hexa StepBehave2", 692450050u },
    { "Hexa StepBehave3", 692450051u },
    { "Hexa StepBehave4", 692450052u },
    { "Hexa StepBehave5", 692450053u },
    { "Hexa Step 0 Behave1", 302370043u },
    { "Hexa Step 0 Behave2", 302370044u },
    { "Hexa Step 0 Behave3", 302370045u },
    { "Hexa Step 0 Behave4", 302370046u },
    { "Hexa Step 0 Behave5", 302370047u },
    { "Hexa Step 0 Behave6", 302370048u },
    { "Hexa Step 0 Behave7", 302370049u },
    { "Hexa KnobRange1", 2033110467u },
    { "Hexa KnobRange2", 2033110468u },
    { "Hexa KnobRange3", 2033110469u },
    { "Hexa KnobRange4", 2033110470u },
    { "Hexa KnobRange5", 2033110471u },
    { "Hexa VeloRange1", 972832447u },
    { "Hexa VeloRange2", 972832448u },
    { "Hexa GateRange1", 1185413208u },
    { "Hexa GateRange2", 1185413209u },
    { "Hexa Prob", 572221091u },
    { "Pattern Snapshot", 212802963u },
    { "Chainer OnOff", 1640947423u },
    { "Chainer Size", 537964146u },
    { "Chainer Speed", 1644691446u },
    { "Chainer Step1", 1644810900u },
    { "Chainer Step2", 1644810901u },
    { "Chainer Step3", 1644810902u },
    { "Chainer Step4", 1644810903u },
    { "Chainer Step5", 1644810904u },
    { "Chainer Step6", 1644810905u },
    { "Chainer Step7", 1644810906u },
    { "Chainer Step8", 1644810907u },
    { "Chainer Step9", 1644810908u },
    { "Chainer Step10", 1597014044u },
    { "Chainer Step11", 1597014045u },
    { "Chainer Step12", 1597014046u },
    { "Chainer Step13", 1597014047u },
    { "Chainer Step14", 1597014048u },
    { "Chainer Step15", 1597014049u },
    { "Chainer Step16", 1597014050u },
    { "MidiInput OnOff", 990896468u },
    { "Midi Mute", 520664183u },
    { "Global Oct", 1305608821u },
    { "Transpose", 934514404u },
    { "Swing", 1830494050u },
    { "Root Note", 1305936894u },
    { "Note Scale", 1829890478u },
    { "Global Clock", 1815395442u },
    { "Bypass", 1652125811u }
};
} // namespace

//==============================================================================
TEST_F (Vst3Host, OffersItsOwnParametersAndBypassWithTheIdsProjectsSaved)
{
    std::map<std::string, uint32> offered;
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller->getParameterInfo (i, info), kResultOk);
        offered[toUtf8 (info.title)] = info.id;
    }

    EXPECT_EQ (plugin.controller->getParameterCount(), 59);
    EXPECT_EQ (offered, savedParameterIds);
}

// Right after loading, and still after the first blocks, as a freshly inserted plug-in is seen;
// nor does the controller tell the host of any other value.
TEST_F (Vst3Host, EveryParameterReadsItsDefaultRightAfterLoadingAndPlaying)
{
    std::map<Vst::ParamID, double> defaults;
    const auto expectDefaults = [&] (const char* when)
    {
        for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            ASSERT_EQ (plugin.controller->getParameterInfo (i, info), kResultOk);
            EXPECT_NEAR (plugin.controller->getParamNormalized (info.id), info.defaultNormalizedValue, 1.0e-6)
                << toUtf8 (info.title) << " " << when;
            defaults[info.id] = info.defaultNormalizedValue;
        }
    };

    expectDefaults ("after loading");
    plugin.startProcessing();
    for (long long position = 0; position < 40 * blockSize; position += blockSize)
    {
        auto context = rollingAt (position);
        plugin.process (&context, position);
    }
    expectDefaults ("after playing");

    for (const auto& [id, value] : plugin.handler.edits)
        EXPECT_NEAR (value, defaults[id], 1.0e-6) << "the controller told the host of parameter " << id;

    // Defaults that are not at the start of their range, so that a list of zeros cannot pass.
    const auto valueText = [&] (const char* title)
    {
        const auto id = savedParameterIds.at (title);
        Vst::String128 text {};
        plugin.controller->getParamStringByValue (id, plugin.controller->getParamNormalized (id), text);
        return toUtf8 (text);
    };
    EXPECT_EQ (valueText ("Hexa Prob"), "100");
    EXPECT_EQ (valueText ("Chainer Size"), "4");
    EXPECT_EQ (valueText ("Global Clock"), "1/16");
    EXPECT_FALSE (defaults.empty());
}

// "No position means not playing", as in the VST2 build: a rolling transport without a musical
// position plays nothing and so has nothing to end when it stops, whether the host leaves the
// musical position out or marks a position of 0 valid without its bar and never moves it.
TEST_F (Vst3Host, ARollingTransportWithoutAMusicalPositionPlaysNothing)
{
    plugin.startProcessing();

    struct Case
    {
        const char* what;
        uint32 state;
    };
    const Case cases[] {
        { "no musical position",
          Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
              | Vst::ProcessContext::kContTimeValid },
        { "a musical position of 0 without its bar that never moves",
          Vst::ProcessContext::kPlaying | Vst::ProcessContext::kProjectTimeMusicValid
              | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
              | Vst::ProcessContext::kContTimeValid },
    };

    long long position = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int b = 0; b < 80; ++b, position += blockSize)
        {
            Vst::ProcessContext context {};
            context.sampleRate = sampleRate;
            context.projectTimeSamples = context.continousTimeSamples = position;
            context.tempo = tempo;
            context.timeSigNumerator = context.timeSigDenominator = 4;
            context.state = b < 60 ? c.state : c.state & ~(uint32) Vst::ProcessContext::kPlaying;

            const auto notes = plugin.process (&context, position);
            EXPECT_TRUE (notes.empty()) << notes.size() << " notes in block " << b << (b < 60 ? " (rolling)" : " (stopped)");
        }
    }

    // The same instance plays once the host gives a position (a step is 6,000 samples).
    int noteOns = 0;
    for (int b = 0; b < 40; ++b, position += blockSize)
    {
        auto context = rollingAt (position);
        for (const auto& n : plugin.process (&context, position))
            noteOns += n.on ? 1 : 0;
    }
    EXPECT_GE (noteOns, 3);
}

// One host says two output buses (it counts the channels) and hands one bus of two channels. The
// plug-in declares one stereo bus: it fills that bus with silence, sends its notes on the grid as
// always, and never touches what lies behind the bus it declared.
TEST_F (Vst3Host, AProcessCallWithMoreOutputBusesThanDeclaredWritesOnlyTheDeclaredBus)
{
    ASSERT_EQ (plugin.component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    plugin.startProcessing();

    constexpr float untouched = 12345.0f;
    std::vector<float> left (blockSize), right (blockSize), beyondLeft (blockSize), beyondRight (blockSize);
    float* channels[] { left.data(), right.data() };
    float* beyondChannels[] { beyondLeft.data(), beyondRight.data() };
    Vst::AudioBusBuffers buses[2] {};
    buses[0].numChannels = 2;
    buses[0].channelBuffers32 = channels;
    // What lies in the host's memory after its one bus: it looks like a bus, and must stay as it is.
    buses[1].numChannels = 2;
    buses[1].channelBuffers32 = beyondChannels;

    long long position = 0;
    auto expected = nextStepStart (0);
    int noteOns = 0;
    for (int b = 0; b < 400; ++b, position += blockSize)
    {
        std::fill (left.begin(), left.end(), 1.0f);
        std::fill (right.begin(), right.end(), -1.0f);
        std::fill (beyondLeft.begin(), beyondLeft.end(), untouched);
        std::fill (beyondRight.begin(), beyondRight.end(), untouched);

        auto context = rollingAt (position);
        for (const auto& n : plugin.process (&context, position, buses, 2))
        {
            if (! n.on)
                continue;
            if (noteOns > 0)   // the first note plays the step the transport starts in
            {
                EXPECT_NEAR ((double) n.sample, (double) expected, 1.0) << "note-on " << noteOns;
                expected = nextStepStart (expected + 1);
            }
            ++noteOns;
        }

        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_EQ (left[(size_t) i], 0.0f) << "block " << b;
            ASSERT_EQ (right[(size_t) i], 0.0f) << "block " << b;
            ASSERT_EQ (beyondLeft[(size_t) i], untouched) << "block " << b;
            ASSERT_EQ (beyondRight[(size_t) i], untouched) << "block " << b;
        }
    }
    EXPECT_GE (noteOns, 30);

    // A null array behind a bus count is no bus at all.
    auto context = rollingAt (position);
    plugin.process (&context, position, nullptr, 1);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <TZ-Orvane_free.vst3> [--list-parameters] [gtest options]\n", argv[0]);
        return 2;
    }

    bundlePath = argv[1];
    while (! bundlePath.empty() && bundlePath.back() == '/')
        bundlePath.pop_back();

    if (argc > 2 && std::strcmp (argv[2], "--list-parameters") == 0)
    {
        Plugin plugin;
        if (! plugin.loaded())
            return 1;
        for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            plugin.controller->getParameterInfo (i, info);
            std::printf ("%u %s\n", (unsigned) info.id, toUtf8 (info.title).c_str());
        }
        return 0;
    }

    return RUN_ALL_TESTS();
}
