// The CLAP plug-in in a host of our own (ClapTestHost.h, CLAP headers only): what a host sees of
// it, its parameter texts, its state, and the notes it plays under the host's transport.
//
// Usage: tz_clap_host_tests <path to TZ-Orvane_free.clap> [gtest options]
// Environment: TZ_CLAP_FOREIGN_STATE=<file> also restores a state another format saved (a VST2
//              chunk or a VST3 state, which JUCE writes identically) and requires it back byte
//              for byte.

#include "ClapTestHost.h"

#include "ClapTestMain.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace
{
std::string pluginPath;

using tzclap::Host;
using tzclap::SentMidi;
using tzclap::Transport;

bool isNoteOn (const SentMidi& m)  { return (m.status & 0xf0) == 0x90 && m.data2 > 0; }
bool isNoteOff (const SentMidi& m) { return (m.status & 0xf0) == 0x80 || ((m.status & 0xf0) == 0x90 && m.data2 == 0); }

// The 1/16 step a position lies in, as the plug-in's clock counts it: 16 steps a bar of four
// quarters, step floor(phase x 15.9999) of the bar's phase.
long long stepAt (double ppq)
{
    const double bars = ppq / 4.0;
    const double whole = std::floor (bars);
    return (long long) whole * 16 + (long long) std::floor ((bars - whole) * 15.9999);
}

// floor(phase x 15.9999) starts each step a hair after its sixteenth, so a host that lands exactly
// on a sixteenth (a start on a beat, a loop start) is still in the step before for that hair; the
// plug-in starts no step there (one note, not two): the next starts on its own sample.
bool liesInSliverBeforeNextStep (double ppq)
{
    const double bars = ppq / 4.0;
    const double whole = std::floor (bars);
    const double step = std::floor ((bars - whole) * 15.9999);
    return whole + (step + 1.0) / 15.9999 - bars < 1.0e-5;
}

// Plays the plug-in through a sequence of process calls and holds every note-on against the grid
// worked out from the transport each call carried: one note-on exactly at every sample whose step
// differs from the step of the sample played before it (the first sample after a stop, a
// relocation or a loop included, when its step is another and it does not lie in the hair before
// the next step), none anywhere else.
class GridCheck
{
public:
    explicit GridCheck (Host& h) : host (h) {}

    // One call of `frames` samples; a playing transport starts at `ppq`. A free-running host
    // sends no transport at all, which CLAP defines as not playing.
    void call (uint32_t frames, bool playing, double ppq, bool freeRunning = false)
    {
        Transport t;
        t.playing = playing;
        t.tempo = tempo;
        t.ppq = ppq;
        t.looping = looping;
        t.loopStart = loopStart;
        t.loopEnd = loopEnd;

        const auto start = host.position;
        const auto sent = host.process (frames, freeRunning ? nullptr : &t);
        playing = playing && ! freeRunning;
        host.idle();

        std::set<std::int64_t> expected;
        if (playing)
        {
            const double first = tzclap::sentPpq (t);
            const double beatsPerSample = tempo / 60.0 / host.sampleRate;
            const bool landed = lastStep < 0 || std::abs (first - continuesAt) > 1.0e-9;
            for (uint32_t i = 0; i < frames; ++i)
            {
                const auto step = stepAt (first + i * beatsPerSample);
                if (step != lastStep && ! (i == 0 && landed && liesInSliverBeforeNextStep (first)))
                    expected.insert (start + i);
                lastStep = step;
            }
            continuesAt = first + frames * beatsPerSample;
        }
        else
        {
            lastStep = -1;
        }

        std::set<std::int64_t> got;
        for (const auto& m : sent)
        {
            EXPECT_GE (m.sample, start);
            EXPECT_LT (m.sample, start + frames);
            EXPECT_EQ (m.port, 0);
            if (isNoteOn (m))
            {
                EXPECT_TRUE (got.insert (m.sample).second) << "two note-ons at sample " << m.sample;
                EXPECT_EQ (m.status, 0x90) << "channel 1";
                EXPECT_EQ (sounding[m.data1], 0) << "note " << int (m.data1) << " starts again before it ended";
                ++sounding[m.data1];
            }
            else if (isNoteOff (m))
            {
                if (sounding[m.data1] > 0)
                    --sounding[m.data1];
                if (! playing)
                    swept.insert (m.data1);
            }
            else
            {
                ADD_FAILURE() << "unexpected message " << std::hex << int (m.status);
            }
        }

        EXPECT_EQ (got, expected) << "note-ons of the call at sample " << start << " (ppq " << ppq << ", "
                                  << frames << " frames, " << host.sampleRate << " Hz)";
        noteOns += (int) got.size();
    }

    // Plays from `ppq` for `samples` samples in calls of the given sizes in turn; a loop, when
    // set, sends the position back to its start where a call reaches its end (the host splits the
    // call there, as hosts do). Returns the position reached.
    double play (double ppq, std::int64_t samples, const std::vector<uint32_t>& sizes)
    {
        const double beatsPerSample = tempo / 60.0 / host.sampleRate;
        size_t k = 0;
        while (samples > 0)
        {
            auto frames = (uint32_t) std::min<std::int64_t> (sizes[k++ % sizes.size()], samples);
            if (looping && ppq + frames * beatsPerSample > loopEnd)
                frames = std::max<uint32_t> (1, (uint32_t) std::ceil ((loopEnd - ppq) / beatsPerSample - 1.0e-9));
            call (frames, true, ppq);
            ppq += frames * beatsPerSample;
            if (looping && ppq >= loopEnd - 1.0e-12)
                ppq = loopStart + (ppq - loopEnd);
            samples -= frames;
        }
        return ppq;
    }

    // Stops at `ppq`: the notes end and the 128-note sweep follows within two calls; nothing
    // sounds afterwards.
    void stop (double ppq, uint32_t frames, bool freeRunning = false)
    {
        swept.clear();
        for (int i = 0; i < 3; ++i)
            call (frames, false, ppq, freeRunning);
        EXPECT_EQ (swept.size(), 128u) << "note-offs for every key after the stop";
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ (sounding[n], 0) << "note " << n << " still sounds after the stop";
    }

    Host& host;
    double tempo = 120.0;
    bool looping = false;
    double loopStart = 0.0, loopEnd = 0.0;
    int noteOns = 0;

private:
    long long lastStep = -1;       // the step of the last sample played, -1 when stopped
    double continuesAt = 0.0;      // the position right after it
    std::array<int, 128> sounding {};
    std::set<int> swept;
};

//==============================================================================
TEST (ClapPlugin, DescribesANoteGeneratorWithOneNoteOutputAndNoAudioInput)
{
    Host host (pluginPath);
    const auto* d = host.descriptor;
    EXPECT_STREQ (d->id, "example.velmora.tz-orvane-free");
    EXPECT_STREQ (d->name, "TZ-Orvane_free");
    EXPECT_STREQ (d->vendor, "Velmora");
    EXPECT_STREQ (d->version, "1.1.5");

    std::set<std::string> features;
    for (auto* f = d->features; f != nullptr && *f != nullptr; ++f)
        features.insert (*f);
    EXPECT_EQ (features, std::set<std::string> { CLAP_PLUGIN_FEATURE_NOTE_EFFECT });

    ASSERT_NE (host.notePorts, nullptr);
    ASSERT_EQ (host.notePorts->count (host.plugin, false), 1u);
    clap_note_port_info port {};
    ASSERT_TRUE (host.notePorts->get (host.plugin, 0, false, &port));
    EXPECT_NE (port.supported_dialects & CLAP_NOTE_DIALECT_MIDI, 0u);
    EXPECT_EQ (port.preferred_dialect, (uint32_t) CLAP_NOTE_DIALECT_MIDI);
    // Notes from outside drive the MIDI key control.
    EXPECT_EQ (host.notePorts->count (host.plugin, true), 1u);

    ASSERT_NE (host.audioPorts, nullptr);
    EXPECT_EQ (host.audioPorts->count (host.plugin, true), 0u);
    EXPECT_EQ (host.audioPorts->count (host.plugin, false), 1u);

    EXPECT_NE (host.state, nullptr);
    EXPECT_EQ (host.paramInfos.size(), 58u);
}

// What a host shows for a value and what typing a text into its field sets. CLAP hands values in
// the parameter's own domain, here 0 … 1 for every parameter (the value in the parameter's units
// divided by the range end), and shows the text without the unit JUCE keeps apart as a label.
TEST (ClapPlugin, ParameterTextsBothWays)
{
    Host host (pluginPath);

    struct Row
    {
        int first, last;
        const char* firstName;
        float end, value;
        const char* display;
        const char* typed;
        float typedValue;
    };

    const Row rows[] {
        { 0, 0, "Seq Type", 4, 4, "HEXA", "type 2", 1 },
        { 1, 7, "Hexa Pitch0", 12, 7, "G", "c#", 1 },
        { 1, 7, "Hexa Pitch0", 12, 12, "C+1", "Eb", 3 },
        { 8, 24, "Hexa StepBehave1", 1, 0.35f, "35", "80 %", 0.8f },
        { 25, 26, nullptr, 1, 1, "127", "64", 64.0f / 127.0f },
        { 27, 29, "Hexa GateRange1", 1, 0.5f, "50", "5%", 0.05f },
        { 30, 30, nullptr, 11, 11, "12", "3", 2 },
        { 31, 31, nullptr, 1, 1, "On", "off", 0 },
        { 32, 32, nullptr, 15, 3, "4", "16", 15 },
        { 33, 33, nullptr, 5, 1, "8", "16", 2 },
        { 34, 49, nullptr, 11, 0, "1", "12", 11 },
        { 50, 51, nullptr, 1, 0, "Off", "On", 1 },
        { 52, 52, nullptr, 5, 0, "-2", "+1", 3 },
        { 53, 53, nullptr, 24, 15, "+3", "-12 st", 0 },
        { 54, 54, "Swing", 1, 0.35f, "35", "100", 1 },
        { 55, 55, nullptr, 12, 1, "C#", "Bb", 10 },
        { 56, 56, nullptr, 23, 1, "Major", "harmonic minor", 4 },
        { 57, 57, nullptr, 17, 10, "1/8D", "1/16", 5 },
        { 57, 57, nullptr, 17, 5, "1/16", "1/64D", 1 },
    };

    std::set<int> covered;
    std::set<std::string> names;
    for (const auto& info : host.paramInfos)
    {
        names.insert (info.name);
        EXPECT_EQ (info.min_value, 0.0) << info.name;
        EXPECT_EQ (info.max_value, 1.0) << info.name;
        EXPECT_GE (info.default_value, 0.0) << info.name;
        EXPECT_LE (info.default_value, 1.0) << info.name;
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u) << info.name;
    }
    EXPECT_EQ (names.size(), host.paramInfos.size()) << "parameter names are unique";

    for (const auto& row : rows)
    {
        if (row.firstName != nullptr)
            EXPECT_STREQ (host.paramInfos[(size_t) row.first].name, row.firstName);

        for (int i = row.first; i <= row.last; ++i)
        {
            const auto& info = host.paramInfos[(size_t) i];
            SCOPED_TRACE (std::string (info.name) + " at " + std::to_string (row.value));
            covered.insert (i);

            EXPECT_EQ (host.text (info.id, row.value / row.end), row.display);
            double typed = -1.0;
            EXPECT_TRUE (host.valueOf (info.id, row.typed, typed));
            EXPECT_NEAR (typed, row.typedValue / row.end, 1.0e-6) << "typed " << row.typed;
        }
    }
    EXPECT_EQ (covered.size(), host.paramInfos.size());
}

//==============================================================================
// The state a host keeps in its session: saved, then given to a fresh instance (as a host
// reopening the session does) it restores every parameter and saves the same bytes again. Changes
// reach the plug-in through params.flush on the main thread before activation and in a process
// call once it plays.
TEST (ClapPlugin, StateRoundTripsThroughAFreshInstance)
{
    std::string saved;
    std::map<clap_id, double> values;
    {
        Host host (pluginPath);
        const auto* swing = host.param ("Swing");
        const auto* gate = host.param ("Hexa GateRange1");
        ASSERT_NE (swing, nullptr);
        ASSERT_NE (gate, nullptr);

        host.flush ({ { swing, 0.3 } });
        ASSERT_TRUE (host.activate (48000.0, 512));
        host.process (256, nullptr, { { gate, 0.25 } });
        host.idleFor (std::chrono::milliseconds (100));
        EXPECT_NEAR (host.value (swing->id), 0.3, 1.0e-6);
        EXPECT_NEAR (host.value (gate->id), 0.25, 1.0e-6);

        saved = host.saveState();
        ASSERT_GT (saved.size(), 4u);
        EXPECT_EQ (saved.substr (0, 4), "VC2!") << "JUCE's binary XML, as the other formats save it";
        for (const auto& info : host.paramInfos)
            values[info.id] = host.value (info.id);
        EXPECT_EQ (host.threadRuleBreaks, 0);
    }

    Host reopened (pluginPath);
    ASSERT_TRUE (reopened.loadState (saved));
    reopened.idleFor (std::chrono::milliseconds (50));
    for (const auto& info : reopened.paramInfos)
        EXPECT_NEAR (reopened.value (info.id), values[info.id], 1.0e-6) << info.name;
    EXPECT_EQ (reopened.saveState(), saved);
    EXPECT_EQ (reopened.threadRuleBreaks, 0);
}

// A state another format of the plug-in saved restores identically through CLAP.
TEST (ClapPlugin, StateSavedByAnotherFormatRestoresIdentically)
{
    const char* file = std::getenv ("TZ_CLAP_FOREIGN_STATE");
    if (file == nullptr)
        GTEST_SKIP() << "TZ_CLAP_FOREIGN_STATE not set";

    std::ifstream in (file, std::ios::binary);
    ASSERT_TRUE (in.good()) << file;
    const std::string foreign ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    Host host (pluginPath);
    ASSERT_TRUE (host.loadState (foreign));
    host.idleFor (std::chrono::milliseconds (50));
    EXPECT_EQ (host.saveState(), foreign);
}

//==============================================================================
// Notes under the host's transport, at each sample rate, in calls from 32 to 4096 samples long
// (sizes that do not divide a step): a start from zero, a stop in mid-step, a start in mid-step,
// a relocation while playing, a loop, and a host that stops sending a transport. The output
// buffer, full of garbage, is left silent.
TEST (ClapPlugin, NotesFollowTheHostTransportOnTheSixteenthGrid)
{
    const std::vector<uint32_t> sizes { 32, 4096, 517, 1000, 64, 2048, 333 };

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("at " + std::to_string (rate) + " Hz");
        Host host (pluginPath);
        ASSERT_TRUE (host.activate (rate, 4096));
        GridCheck grid (host);

        // A free-running host (no transport) plays nothing.
        grid.call (512, false, 0.0, true);

        const auto bars = [&] (double n) { return (std::int64_t) (n * 4.0 * 60.0 / grid.tempo * rate); };

        double ppq = grid.play (0.0, bars (2), sizes);
        grid.stop (ppq + 0.1, 700);                     // the transport stops in mid-step

        ppq = grid.play (5.3, bars (1), sizes);         // starts again in mid-step
        grid.play (ppq + 7.77, bars (1), sizes);        // relocated while playing
        grid.stop (3.0, 256);

        grid.looping = true;
        grid.loopStart = 4.0;
        grid.loopEnd = 6.5;
        grid.play (5.0, bars (2), sizes);               // round a loop two and a half beats long
        grid.looping = false;
        grid.stop (4.2, 4096);

        // The host stops sending a transport while playing: as good as a stop, the position is
        // not carried forward (only the LV2 format does that).
        ppq = grid.play (8.0, bars (0.5), sizes);
        grid.stop (ppq, 512, true);

        EXPECT_GT (grid.noteOns, 4 * 16);
        EXPECT_EQ (host.peak, 0.0f) << "the plug-in makes no sound";
        EXPECT_EQ (host.threadRuleBreaks, 0);
        EXPECT_EQ (host.lastStatus, CLAP_PROCESS_CONTINUE);
    }
}
} // namespace

int main (int argc, char** argv)
{
    return tzclap::runTests (argc, argv, pluginPath);
}
