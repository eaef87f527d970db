// A small LV2 host on lilv (the library jalv and many hosts load plug-ins with) that runs the built
// LV2 bundle offline and checks what hosts of other kinds than Ardour and jalv see: the position
// as each kind of host sends it, and the parameters' texts in the plug-in's description.
//
// Usage: tz_lv2_host_tests <LV2 bundle folder> <plug-in URI> [gtest options]

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include "../support/StepGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Set by main from the command line before RUN_ALL_TESTS runs, and read by World when it is
// constructed, so every fixture sees the same bundle and plug-in URI.
std::string bundlePath, pluginUri;

constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;
constexpr int maxBlock = 1024;
// At 48 kHz and 120 BPM one quarter note lasts 48000 * 60 / 120 = 24000 samples. The test divides
// sample offsets by this to get quarter-note positions, so 96000 samples is 4 quarters, one 4/4
// bar.
constexpr double samplesPerQuarter = sampleRate * 60.0 / tempo;

//==============================================================================
class UridMap
{
public:
    // Returns the id already given to a URI, or gives the next one in order of first request,
    // starting at 1. Zero, which LV2 reserves for "no id", is never handed out, and a repeated URI
    // always gets the same id.
    LV2_URID map (const char* uri)
    {
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        const auto id = (LV2_URID) ids.size() + 1;
        ids.emplace (uri, id);
        return id;
    }

    // The C form of map that is passed to the plug-in and to the atom forge. Its handle is this
    // object, so the UridMap must live as long as the instance that was given it.
    LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); } };

private:
    // Keyed by a copy of the string, so a caller's URI pointer need not stay valid after map
    // returns.
    std::map<std::string, LV2_URID> ids;
};

struct World
{
    // Loads only the bundle named on the command line, since nothing here loads all installed
    // plug-ins, so the URI lookup searches that bundle alone. lilv expects a bundle URI to be a
    // folder ending in '/', hence the appended slash. plugin stays null when the URI is not found,
    // and the fixture's SetUp checks for that.
    World()
    {
        world = lilv_world_new();
        auto path = bundlePath;
        if (path.empty() || path.back() != '/')
            path += '/';
        auto* bundle = lilv_new_file_uri (world, nullptr, path.c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);

        auto* uri = lilv_new_uri (world, pluginUri.c_str());
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
    }

    ~World()
    {
        // Nodes are freed first because they were made from the world that is freed next.
        nodes.clear();
        lilv_world_free (world);
    }

    // Makes a new URI node each call, even for a repeated URI. The World owns it until
    // destruction, so the raw pointer returned stays valid as long as the World.
    LilvNode* node (const char* uri) { return nodes.emplace_back (lilv_new_uri (world, uri), lilv_node_free).get(); }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    std::vector<std::unique_ptr<LilvNode, void (*) (LilvNode*)>> nodes;
};

//==============================================================================
// One instance, connected as a host connects it: audio to scratch buffers, controls to their
// defaults, the atom input to the sequence each block builds, the atom output to a buffer read
// back after each block.
class Instance
{
public:
    // Offers the URID map, an options list setting maxBlockLength to 1024, and boundedBlockLength,
    // promising that run never gets more frames than that.
    explicit Instance (World& w) : world (w)
    {
        int64_t blockLength = maxBlock;
        // The zeroed last entry ends the options list, as the LV2 options extension requires.
        const LV2_Options_Option options[] {
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int64_t),
              urids.map (LV2_ATOM__Long), &blockLength },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
        };
        const LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
        const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature* features[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

        instance = lilv_plugin_instantiate (world.plugin, sampleRate, features);
        // A refused instantiation leaves instance null; ready() then reports false and the
        // destructor skips deactivation.
        if (instance == nullptr)
            return;

        auto* audioPort = world.node (LV2_CORE__AudioPort);
        auto* controlPort = world.node (LV2_CORE__ControlPort);
        auto* atomPort = world.node (LV2_ATOM__AtomPort);
        auto* inputPort = world.node (LV2_CORE__InputPort);

        const auto numPorts = lilv_plugin_get_num_ports (world.plugin);
        // Both vectors are sized by port index so any port can use its own slot. They must not be
        // resized after this, because connected ports keep pointers into them.
        controls.resize (numPorts);
        audio.assign (numPorts, std::vector<float> (maxBlock));

        for (uint32_t i = 0; i < numPorts; ++i)
        {
            const auto* port = lilv_plugin_get_port_by_index (world.plugin, i);

            if (lilv_port_is_a (world.plugin, port, audioPort))
            {
                lilv_instance_connect_port (instance, i, audio[i].data());
            }
            else if (lilv_port_is_a (world.plugin, port, controlPort))
            {
                LilvNode* def = nullptr;
                lilv_port_get_range (world.plugin, port, &def, nullptr, nullptr);
                // Control inputs and outputs alike start at the port's declared default, or at 0
                // when it has none.
                controls[i] = def != nullptr ? lilv_node_as_float (def) : 0.0f;
                lilv_node_free (def);
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
            else if (lilv_port_is_a (world.plugin, port, atomPort))
            {
                const bool isInput = lilv_port_is_a (world.plugin, port, inputPort);
                // Every atom port of one direction shares the same buffer; the flags only record
                // that at least one exists.
                lilv_instance_connect_port (instance, i, isInput ? inBuffer.data() : outBuffer.data());
                (isInput ? hasAtomIn : hasAtomOut) = true;
            }
        }

        // Activation comes after every port is connected, so run can be called straight away.
        lilv_instance_activate (instance);
    }

    ~Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    // Both atom ports are needed, because the position goes in as atoms and the notes come back as
    // atoms.
    bool ready() const { return instance != nullptr && hasAtomIn && hasAtomOut; }

    // A time:Position as a host writes it at the start of a block. `beat` is left out when absent.
    struct Position
    {
        // 0 while stopped and 1 while rolling, as the test passes it.
        double speed;
        // Zero-based bar index, as positionAt computes it.
        int64_t bar;
        double barBeat;
        bool sendBeat;
        double beat;
    };

    struct MidiEvent
    {
        int frame;
        uint8_t status, data1, data2;
    };

    // Forges an input sequence with at most one time:Position at frame 0, or an empty one when
    // position is null, as a host does between transport changes. It then runs numFrames and
    // returns each MIDI event of at least three bytes with its frame. numFrames must not exceed
    // maxBlock, the size of the audio buffers and the length announced to the plug-in.
    std::vector<MidiEvent> run (int numFrames, const Position* position)
    {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &urids.feature);
        // inBuffer holds 16384 * 8 = 131072 bytes; the sequence is rebuilt from its start each
        // block.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inBuffer.data()), inBuffer.size() * sizeof (inBuffer[0]));

        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);

        if (position != nullptr)
        {
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time (&forge, 0);
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_TIME__Position));
            lv2_atom_forge_key (&forge, urids.map (LV2_TIME__speed));
            lv2_atom_forge_float (&forge, (float) position->speed);
            lv2_atom_forge_key (&forge, urids.map (LV2_TIME__bar));
            lv2_atom_forge_long (&forge, position->bar);
            lv2_atom_forge_key (&forge, urids.map (LV2_TIME__barBeat));
            lv2_atom_forge_float (&forge, (float) position->barBeat);
            if (position->sendBeat)
            {
                lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beat));
                lv2_atom_forge_double (&forge, position->beat);
            }
            lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatUnit));
            // A beat unit of 4 and 4 beats per bar match the 4-quarter bars that positionAt
            // assumes.
            lv2_atom_forge_int (&forge, 4);
            lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatsPerBar));
            lv2_atom_forge_float (&forge, 4.0f);
            lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatsPerMinute));
            lv2_atom_forge_float (&forge, (float) tempo);
            lv2_atom_forge_pop (&forge, &object);
        }

        lv2_atom_forge_pop (&forge, &sequence);

        // The host tells the plug-in how much room the output has.
        auto* out = reinterpret_cast<LV2_Atom_Sequence*> (outBuffer.data());
        // This has to be reset before every run, because the plug-in overwrites the header with
        // the sequence it writes; the capacity is 131072 - 8 = 131064 bytes.
        out->atom.type = urids.map (LV2_ATOM__Chunk);
        out->atom.size = (uint32_t) (outBuffer.size() * sizeof (outBuffer[0]) - sizeof (LV2_Atom));

        lilv_instance_run (instance, (uint32_t) numFrames);

        std::vector<MidiEvent> events;
        const auto midiType = urids.map (LV2_MIDI__MidiEvent);
        LV2_ATOM_SEQUENCE_FOREACH (out, ev)
        {
            // Non-MIDI atoms and shorter messages are skipped; only the first three bytes of a
            // message are kept.
            if (ev->body.type != midiType || ev->body.size < 3)
                continue;
            const auto* bytes = static_cast<const uint8_t*> (LV2_ATOM_BODY_CONST (&ev->body));
            events.push_back ({ (int) ev->time.frames, bytes[0], bytes[1], bytes[2] });
        }
        return events;
    }

private:
    World& world;
    UridMap urids;
    LilvInstance* instance = nullptr;
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    // uint64_t elements keep both buffers 8-byte aligned, as atoms require.
    std::vector<uint64_t> inBuffer = std::vector<uint64_t> (16384), outBuffer = std::vector<uint64_t> (16384);
    bool hasAtomIn = false, hasAtomOut = false;
};

//==============================================================================
// How a host writes time:beat beside the bar and the beat within it.
enum class BeatKind
{
    absent,           // Ardour, jalv
    wholeBeatInBar,   // Carla
    // Here time:beat is the absolute quarter-note position, the same value as ppq.
    runningBeat       // as the time extension defines it
};

struct HostKind
{
    const char* name;
    BeatKind beat;
    bool positionEveryBlock;   // else only when the transport starts, moves or stops
};

class Lv2Host : public ::testing::Test
{
protected:
    // Stops each test before any Instance is built when the URI was not found in the bundle.
    void SetUp() override
    {
        ASSERT_NE (world.plugin, nullptr) << pluginUri << " not found in " << bundlePath;
    }

    World world;
};
} // namespace

//==============================================================================
// Starts at bar 1, plays, jumps twice while rolling into the middle of a step in a later bar, plays
// on and stops; every block length differs from the last. Every step boundary the transport passes
// carries one note-on within a sample, a start or a jump plays the step under it at once, and
// nothing plays while stopped.
TEST_F (Lv2Host, PlaysOnTheStepGridWhateverTheHostSendsAsTimeBeat)
{
    // A fresh Instance is made for each kind of host, so nothing played for one kind carries over
    // into the next.
    const HostKind hosts[] {
        { "bar and beat only, when the transport changes (Ardour, jalv)", BeatKind::absent, false },
        { "whole beat within the bar, every block (Carla)", BeatKind::wholeBeatInBar, true },
        { "whole beat within the bar, when the transport changes", BeatKind::wholeBeatInBar, false },
        { "running beat, every block", BeatKind::runningBeat, true },
    };

    // Spans of rolling transport: where each starts in quarter notes and how long it lasts.
    struct Span
    {
        double startPpq;
        long long samples;
    };
    // The first span lasts 387000 samples, 16.125 quarters, ending at 16.125; the second runs from
    // 22.625 to 26.625; the third lasts 50000 samples, about 2.08 quarters. Each following span
    // starts with a position whose speed is still 1, so the transport jumps without stopping.
    const Span spans[] { { 0.0, 4 * 96000 + 3000 }, { 22.625, 96000 }, { 30.125, 50000 } };
    // Every length is at most maxBlock. Cycling five odd lengths through all phases without
    // resetting moves the block boundaries to varying offsets from the step boundaries.
    const int blockLengths[] { 512, 333, 1024, 77, 640 };

    for (const auto& host : hosts)
    {
        SCOPED_TRACE (host.name);
        Instance plugin (world);
        ASSERT_TRUE (plugin.ready());

        const auto positionAt = [&] (double ppq, double speed)
        {
            // Example: ppq 22.625 gives bar 5 and barBeat 2.625, which becomes beat 2 for
            // wholeBeatInBar and 22.625 for runningBeat; with absent the beat is not sent.
            const auto bar = (int64_t) std::floor (ppq / 4.0);
            const auto barBeat = ppq - (double) bar * 4.0;
            const auto beat = host.beat == BeatKind::wholeBeatInBar ? std::floor (barBeat) : ppq;
            return Instance::Position { speed, bar, barBeat, host.beat != BeatKind::absent, beat };
        };

        int blockIndex = 0;
        // blockIndex keeps counting across the stopped phases and all spans, wrapping modulo the
        // five lengths.
        const auto nextLength = [&] { return blockLengths[blockIndex++ % std::size (blockLengths)]; };

        // Stopped at the start: nothing plays.
        for (int b = 0; b < 3; ++b)
        {
            const auto stopped = positionAt (0.0, 0.0);
            // The first stopped block always carries the position; later ones carry it only for
            // hosts that send it every block.
            for (const auto& e : plugin.run (nextLength(), b == 0 || host.positionEveryBlock ? &stopped : nullptr))
                EXPECT_FALSE ((e.status & 0xF0) == 0x90 && e.data2 > 0) << "note-on while stopped";
        }

        int missed = 0, extra = 0, heard = 0;
        for (const auto& span : spans)
        {
            // Sample 0 is always expected, because a start or a jump plays the step under it at
            // once. Every later sample where stepgrid::stepAt differs from the previous sample's
            // value is expected too.
            std::vector<long long> expected { 0 };   // samples into the span
            for (long long t = 1; t < span.samples; ++t)
                if (stepgrid::stepAt (span.startPpq + (double) t / samplesPerQuarter) != stepgrid::stepAt (span.startPpq + (double) (t - 1) / samplesPerQuarter))
                    expected.push_back (t);

            std::vector<long long> noteOns;
            for (long long t = 0; t < span.samples;)
            {
                // The last block of a span is cut down to the samples that are left.
                const auto n = (int) std::min<long long> (nextLength(), span.samples - t);
                const auto position = positionAt (span.startPpq + (double) t / samplesPerQuarter, 1.0);
                // The span's first block always sends the position, as a start or jump. Note-ons
                // are stored as span-relative samples, t plus the event's frame.
                for (const auto& e : plugin.run (n, t == 0 || host.positionEveryBlock ? &position : nullptr))
                    if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                        noteOns.push_back (t + e.frame);
                t += n;
            }

            // A merge walk over two ascending lists, ascending because sequence events come in
            // time order. A note-on within one sample of an expected step counts as heard.
            // Example: expected 3000 with a note-on at 3001 matches; with a note-on at 3005, 3000
            // < 3004, so the step counts as missed.
            size_t i = 0, j = 0;
            while (i < expected.size() || j < noteOns.size())
            {
                if (j == noteOns.size() || (i < expected.size() && expected[i] < noteOns[j] - 1))
                {
                    ADD_FAILURE_AT (__FILE__, __LINE__) << "no note-on for the step at sample " << expected[i]
                                                        << " of the span from " << span.startPpq;
                    ++missed, ++i;
                }
                else if (i == expected.size() || noteOns[j] < expected[i] - 1)
                {
                    ADD_FAILURE_AT (__FILE__, __LINE__) << "note-on off the grid at sample " << noteOns[j]
                                                        << " of the span from " << span.startPpq;
                    ++extra, ++j;
                }
                else
                {
                    ++heard, ++i, ++j;
                }

                // After more than eight mismatches FAIL returns from the test body, which keeps
                // the output short.
                if (missed + extra > 8)
                    FAIL() << "giving up";
            }
        }

        // heard is summed over all three spans for this host.
        EXPECT_GT (heard, 90);

        // Stops at ppq 34, past the end of the last span.
        const auto stopped = positionAt (34.0, 0.0);
        for (int b = 0; b < 3; ++b)
            for (const auto& e : plugin.run (nextLength(), b == 0 || host.positionEveryBlock ? &stopped : nullptr))
                EXPECT_FALSE ((e.status & 0xF0) == 0x90 && e.data2 > 0) << "note-on after the stop";
    }
}

//==============================================================================
// Hosts read each parameter's texts from the plug-in's description: a parameter that moves in
// whole steps is an integer with a scale point for every value of its range, labelled with the
// text the editor shows; a continuous parameter has none.
TEST_F (Lv2Host, DescriptionGivesEveryWholeStepParameterItsValueTexts)
{
    auto* pluginNode = world.node (pluginUri.c_str());
    // Loads the plug-in's description into the world so the parameter queries below can find it.
    lilv_world_load_resource (world.world, pluginNode);

    auto* writable = world.node ("http://lv2plug.in/ns/ext/patch#writable");
    auto* label = world.node ("http://www.w3.org/2000/01/rdf-schema#label");
    auto* value = world.node ("http://www.w3.org/1999/02/22-rdf-syntax-ns#value");
    auto* scalePoint = world.node (LV2_CORE__scalePoint);
    auto* portProperty = world.node (LV2_CORE__portProperty);
    auto* integer = world.node (LV2_CORE__integer);
    auto* enumeration = world.node (LV2_CORE__enumeration);
    auto* maximum = world.node (LV2_CORE__maximum);

    struct Parameter
    {
        bool integer = false, enumeration = false;
        float maximum = 0.0f;
        std::map<float, std::string> points;
    };
    // Keyed by label, so two parameters sharing a label would merge into one entry and make the
    // count check below fail.
    std::map<std::string, Parameter> parameters;

    auto* found = lilv_world_find_nodes (world.world, pluginNode, writable, nullptr);
    LILV_FOREACH (nodes, i, found)
    {
        const auto* parameter = lilv_nodes_get (found, i);
        auto* name = lilv_world_get (world.world, parameter, label, nullptr);
        ASSERT_NE (name, nullptr);
        auto& p = parameters[lilv_node_as_string (name)];
        lilv_node_free (name);

        // lilv_world_ask is true only when that exact statement exists.
        p.integer = lilv_world_ask (world.world, parameter, portProperty, integer);
        p.enumeration = lilv_world_ask (world.world, parameter, portProperty, enumeration);
        // maximum stays 0 for a parameter that declares none.
        if (auto* max = lilv_world_get (world.world, parameter, maximum, nullptr))
        {
            p.maximum = lilv_node_as_float (max);
            lilv_node_free (max);
        }

        auto* points = lilv_world_find_nodes (world.world, parameter, scalePoint, nullptr);
        LILV_FOREACH (nodes, j, points)
        {
            const auto* point = lilv_nodes_get (points, j);
            auto* text = lilv_world_get (world.world, point, label, nullptr);
            auto* number = lilv_world_get (world.world, point, value, nullptr);
            // A scale point without both a label and a value is skipped. Points are keyed by their
            // float value, so a repeated value keeps the last label read.
            if (text != nullptr && number != nullptr)
                p.points[lilv_node_as_float (number)] = lilv_node_as_string (text);
            lilv_node_free (text);
            lilv_node_free (number);
        }
        lilv_nodes_free (points);
    }
    lilv_nodes_free (found);

    // The plug-in must describe exactly 58 writable parameters with distinct labels.
    ASSERT_EQ (parameters.size(), 58u);

    int stepped = 0;
    for (const auto& [name, p] : parameters)
    {
        SCOPED_TRACE (name);
        // A parameter with no scale points counts as continuous, so it must be declared neither
        // integer nor enumeration.
        if (p.points.empty())
        {
            EXPECT_FALSE (p.integer || p.enumeration);
            continue;
        }

        ++stepped;
        EXPECT_TRUE (p.integer && p.enumeration);
        // Assumes the range starts at 0: a maximum of 11 needs 12 points, at 0 through 11, and the
        // loop then checks each one is present.
        ASSERT_EQ (p.points.size(), (size_t) p.maximum + 1) << "one point for each whole value";
        for (int v = 0; v <= (int) p.maximum; ++v)
            EXPECT_EQ (p.points.count ((float) v), 1u) << "no point at " << v;
    }
    // Of the 58 parameters, 35 must be stepped.
    EXPECT_EQ (stepped, 35);

    struct Row
    {
        const char* parameter;
        float value;
        const char* text;
    };
    // Spot checks of labels at single values; Global Clock is checked at two values.
    const Row rows[] {
        { "Seq Type", 4, "HEXA" },
        { "Hexa Pitch0", 12, "C+1" },
        { "Pattern Snapshot", 11, "12" },
        { "Chainer OnOff", 1, "On" },
        { "Chainer Step16", 0, "1" },
        { "Global Oct", 0, "-2" },
        { "Transpose", 15, "+3" },
        { "Root Note", 1, "C#" },
        { "Note Scale", 1, "Major" },
        { "Global Clock", 10, "1/8D" },
        { "Global Clock", 5, "1/16" },
    };
    for (const auto& row : rows)
    {
        // operator[] makes an empty entry for an unknown name, so a misspelled name fails at the
        // ASSERT_NE below instead of reading past the map.
        const auto& points = parameters[row.parameter].points;
        const auto point = points.find (row.value);
        ASSERT_NE (point, points.end()) << row.parameter << " has no point at " << row.value;
        EXPECT_EQ (point->second, row.text) << row.parameter << " at " << row.value;
    }

    // Spot checks that some continuous parameters have no points.
    for (const auto* continuous : { "Swing", "Hexa Prob", "Hexa VeloRange1" })
        EXPECT_TRUE (parameters[continuous].points.empty()) << continuous;
}

// InitGoogleTest first strips gtest's own flags from argv, so the bundle folder and URI end up at
// argv[1] and argv[2] wherever the options were given. Exit code 2 marks a usage error.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <LV2 bundle folder> <plug-in URI> [gtest options]\n", argv[0]);
        return 2;
    }

    bundlePath = argv[1];
    pluginUri = argv[2];
    return RUN_ALL_TESTS();
}
