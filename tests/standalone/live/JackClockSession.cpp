// The Standalone's processor, made as the Standalone makes it and reading JACK's transport
// through its own JACK clock, played on a real JACK server with a timebase master of this
// program's own that comes and goes:
//
//   tz_jack_clock_session
//
// (the server is JACK_DEFAULT_SERVER's). The rolling stretches are played in freewheel mode, so
// a busy machine slows the session down but never makes the server skip a cycle; their locates,
// tempo changes and stops are made in the process callback at the frames the script names, so
// where they land never depends on when the main thread runs; the processor's own work per cycle
// is measured in the thread's CPU time, which load does not inflate.
//
// It checks, for a master in 3/4, 6/8, 7/8 and 4/4, with a tempo change and locates while
// rolling: every cycle's bar.beat and metre are the master's; the notes fall on the master's
// 1/16 grid; a capture holds whole bars of the master's metre, with its time signature in the
// file. Then, once the master has gone, that captures hold every note again and the processor
// works no harder per cycle than before any master came.

#include "Processor/TzMidiFileWriter.h"
#include "Processor/TzorvaneAudioProcessor.h"
#include "Standalone/TzJackTransportClock.h"
#include "Standalone/TzStandaloneTransportStrip.h"
#include "support/TestHelpers.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace
{
int failures = 0;

void check (bool ok, const juce::String& what)
{
    if (! ok)
    {
        ++failures;
        std::fprintf (stderr, "FAIL: %s\n", what.toRawUTF8());
    }
}

bool waitFor (const char* what, const std::function<bool()>& done, int seconds = 120)
{
    for (int i = 0; i < seconds * 1000; ++i)
    {
        if (done())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    std::fprintf (stderr, "FAIL: timed out waiting for %s\n", what);
    ++failures;
    return false;
}

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

//==============================================================================
// A timebase master: a metre and a tempo map whose tempo changes from the start of a cycle. Its
// bars, beats and whole ticks are computed from the frame, as JACK clients compute them.
struct Master
{
    static constexpr double ticksPerBeat = 1920.0;

    struct Metre { double beatsPerBar, beatType, bpm; };

    jack_client_t* client = nullptr;
    double rate = 48000.0;

    // Written by the main thread while no cycle reads them (the master is off the server), or
    // through the request below.
    Metre metre { 4, 4, 120 };
    std::atomic<double> requestedBpm { 0.0 };
    // One tempo change at most: from `changeFrame` on, `laterBpm`.
    std::uint32_t changeFrame = 0xffffffffu;
    double laterBpm = 0.0;

    double beatsAt (std::uint32_t frame) const
    {
        const auto before = std::min (frame, changeFrame);
        double beats = before * metre.bpm / (60.0 * rate);
        if (frame > changeFrame)
            beats += (frame - changeFrame) * laterBpm / (60.0 * rate);
        return beats;
    }

    double bpmAt (std::uint32_t frame) const       { return frame >= changeFrame ? laterBpm : metre.bpm; }
    double barInQuarters() const                    { return metre.beatsPerBar * 4.0 / metre.beatType; }

    void fill (jack_position_t& pos) const
    {
        const auto ticks = (long long) std::floor (beatsAt (pos.frame) * ticksPerBeat);
        const auto ticksPerBar = (long long) std::llround (metre.beatsPerBar * ticksPerBeat);
        pos.valid = (jack_position_bits_t) (pos.valid | JackPositionBBT);
        pos.bar = (int32_t) (ticks / ticksPerBar) + 1;
        pos.beat = (int32_t) ((ticks % ticksPerBar) / (long long) ticksPerBeat) + 1;
        pos.tick = (int32_t) ((ticks % ticksPerBar) % (long long) ticksPerBeat);
        pos.bar_start_tick = (double) ((ticks / ticksPerBar) * ticksPerBar);
        pos.beats_per_bar = (float) metre.beatsPerBar;
        pos.beat_type = (float) metre.beatType;
        pos.ticks_per_beat = ticksPerBeat;
        pos.beats_per_minute = bpmAt (pos.frame);
    }

    static void timebase (jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg)
    {
        auto& m = *static_cast<Master*> (arg);
        if (const auto bpm = m.requestedBpm.exchange (0.0); bpm > 0.0 && m.changeFrame == 0xffffffffu)
        {
            m.changeFrame = pos->frame;
            m.laterBpm = bpm;
        }
        m.fill (*pos);
    }

    bool join (Metre newMetre)
    {
        metre = newMetre;
        changeFrame = 0xffffffffu;
        client = jack_client_open ("tz_clock_master", JackNoStartServer, nullptr);
        if (client == nullptr)
            return false;
        rate = jack_get_sample_rate (client);
        return jack_set_timebase_callback (client, 0, timebase, this) == 0 && jack_activate (client) == 0;
    }

    void leave()
    {
        if (client != nullptr)
            jack_client_close (client);
        client = nullptr;
    }
};

//==============================================================================
// The processor on the server, as the Standalone plays it, with what each cycle saw.
struct Player
{
    struct Cycle
    {
        std::uint32_t frame;
        bool rolling, masterOn;
        int bar, beat, tick;            // the master's, as the server gave them
        double ppq;                     // the processor's play head
        int numerator, denominator;
        bool playing;
    };

    struct NoteOn { std::uint32_t frame; double ppq, quartersPerSample; };

    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    double rate = 48000.0;
    std::unique_ptr<TzorvaneAudioProcessor> processor;
    TzJackTransportClock clock;
    juce::AudioBuffer<float> buffer { 2, 8192 };
    juce::MidiBuffer midi;

    std::vector<Cycle> cycles;
    std::vector<NoteOn> notes;
    std::atomic<size_t> cycleCount { 0 }, noteCount { 0 };
    std::atomic<std::uint32_t> lastFrame { 0 };
    std::atomic<bool> lastRolling { false };
    std::atomic<int> xruns { 0 };
    // The processor's own CPU time and its cycles, since the last reset.
    std::atomic<double> busySeconds { 0.0 }, longestCycle { 0.0 };
    std::atomic<int> measuredCycles { 0 };

    // The transport script of the stretch being rolled, run in the process callback cycle by cycle
    // until the transport passes `stopAt`, where the callback stops it: where a locate, a tempo
    // change or the stop lands then depends on the frames alone, never on when a busy machine lets
    // the main thread look. Set while `scripted` is false; the callback clears it when done.
    std::function<void (std::uint32_t)> script;
    std::uint32_t stopAt = 0;
    std::atomic<bool> scripted { false };

    static int process (jack_nframes_t n, void* arg)
    {
        auto& p = *static_cast<Player*> (arg);
        jack_position_t pos {};
        const bool rolling = jack_transport_query (p.client, &pos) == JackTransportRolling;

        float* channels[] = { p.buffer.getWritePointer (0), p.buffer.getWritePointer (1) };
        juce::AudioBuffer<float> block (channels, 2, (int) n);
        p.midi.clear();

        const auto started = threadSeconds();
        p.processor->processBlock (block, p.midi);
        const auto took = threadSeconds() - started;
        p.busySeconds.store (p.busySeconds.load() + took);
        p.longestCycle.store (std::max (p.longestCycle.load(), took));
        p.measuredCycles.fetch_add (1);

        auto& transport = *p.processor->getStandaloneTransport();
        const auto c = p.cycleCount.load (std::memory_order_relaxed);
        if (c < p.cycles.size())
        {
            const bool masterOn = (pos.valid & JackPositionBBT) != 0;
            p.cycles[c] = { pos.frame, rolling, masterOn, pos.bar, pos.beat, pos.tick, transport.getPpq(),
                            transport.getNumerator(), transport.getDenominator(), transport.isPlaying() };
            p.cycleCount.store (c + 1, std::memory_order_release);
        }

        for (const auto metadata : p.midi)
        {
            const auto m = metadata.getMessage();
            const auto k = p.noteCount.load (std::memory_order_relaxed);
            if (m.isNoteOn() && k < p.notes.size())
            {
                const double perSample = transport.getTempo() / (60.0 * p.rate);
                p.notes[k] = { pos.frame + (std::uint32_t) metadata.samplePosition,
                               transport.getPpq() + metadata.samplePosition * perSample, perSample };
                p.noteCount.store (k + 1, std::memory_order_release);
            }
        }

        if (rolling && p.scripted.load (std::memory_order_acquire))
        {
            if (p.script)
                p.script (pos.frame);
            if (pos.frame >= p.stopAt)
            {
                jack_transport_stop (p.client);
                p.scripted.store (false, std::memory_order_release);
            }
        }

        p.lastFrame.store (pos.frame);
        p.lastRolling.store (rolling);
        return 0;
    }

    static int xrun (void* arg)
    {
        static_cast<Player*> (arg)->xruns.fetch_add (1);
        return 0;
    }

    bool start (const juce::File& settings)
    {
        cycles.resize (2000000);
        notes.resize (200000);
        midi.ensureSize (16384);

        processor = tztest::makeStandaloneProcessor (settings);
        processor->useFixedRandomSeed (25);

        client = jack_client_open ("tz_clock_player", JackNoStartServer, nullptr);
        if (client == nullptr || ! clock.connect())
            return false;

        // A port, so the server has the client in its graph as it has the Standalone's.
        port = jack_port_register (client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        rate = jack_get_sample_rate (client);
        processor->setRateAndBufferSizeDetails (rate, (int) jack_get_buffer_size (client));
        processor->prepareToPlay (rate, (int) jack_get_buffer_size (client));
        clock.setFallbackTempo (120.0);
        processor->getStandaloneTransport()->attachExternalClock (&clock);

        jack_set_process_callback (client, process, this);
        jack_set_xrun_callback (client, xrun, this);
        return jack_activate (client) == 0;
    }

    void stop()
    {
        if (client != nullptr)
        {
            jack_deactivate (client);
            jack_client_close (client);
        }
        processor->getStandaloneTransport()->attachExternalClock (nullptr);
    }

    void resetMeasures()
    {
        busySeconds.store (0.0);
        longestCycle.store (0.0);
        measuredCycles.store (0);
    }
};

//==============================================================================
struct Session
{
    Player player;
    Master master;
    double rate = 48000.0;

    // Rolls from `fromFrame` until the transport passes `toFrame`, in freewheel.
    bool roll (std::uint32_t fromFrame, std::uint32_t toFrame, const std::function<void (std::uint32_t)>& whileRolling = {})
    {
        locate (fromFrame);
        player.script = whileRolling;
        player.stopAt = toFrame;
        player.scripted.store (true, std::memory_order_release);
        jack_set_freewheel (player.client, 1);
        jack_transport_start (player.client);
        const auto ok = waitFor ("the transport to reach its frame", [&] { return ! player.scripted.load (std::memory_order_acquire); });
        if (! ok)
        {
            player.scripted.store (false);
            jack_transport_stop (player.client);
        }
        waitFor ("the transport to stop", [&] { return ! player.lastRolling.load(); });
        jack_set_freewheel (player.client, 0);
        settle();
        player.script = nullptr;
        return ok;
    }

    void locate (std::uint32_t frame)
    {
        jack_transport_locate (player.client, frame);
        waitFor ("the locate", [&] { return player.lastFrame.load() == frame; });
        settle();
    }

    void settle()
    {
        const auto seen = player.cycleCount.load();
        waitFor ("cycles", [&] { return player.cycleCount.load() >= seen + 4; });
    }

    // The capture as the editor makes it, written as a file and read back.
    juce::MidiFile capture (int bars, TzMidiClip& clip)
    {
        clip = player.processor->captureLastBars (bars);
        juce::MidiFile file = tzmidifile::build (clip);
        return file;
    }
};

// The time signature a file's first track gives.
std::pair<int, int> timeSignatureOf (const juce::MidiFile& file)
{
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* e : *file.getTrack (t))
            if (e->message.isTimeSignatureMetaEvent())
            {
                int n = 0, d = 0;
                e->message.getTimeSignatureInfo (n, d);
                return { n, d };
            }
    return { 0, 0 };
}

juce::String barBeat (int bar, int beat)    { return juce::String (bar) + "." + juce::String (beat); }

// Every rolling cycle from `firstCycle` on: the processor's metre is the master's and its bar.beat
// the master's (away from a beat line, where the master's whole ticks and the exact position may
// fall either side); returns the cycles compared.
int compareWithMaster (const Session& s, size_t firstCycle, const Master::Metre& metre)
{
    int compared = 0;
    const auto count = s.player.cycleCount.load (std::memory_order_acquire);
    for (size_t i = firstCycle; i < count; ++i)
    {
        const auto& c = s.player.cycles[i];
        if (! c.rolling || ! c.masterOn)
            continue;
        if (c.numerator != (int) metre.beatsPerBar || c.denominator != (int) metre.beatType)
        {
            check (false, "cycle at frame " + juce::String (c.frame) + " has metre " + juce::String (c.numerator) + "/"
                              + juce::String (c.denominator));
            return compared;
        }
        if (c.tick < 8 || c.tick > Master::ticksPerBeat - 8)
            continue;
        const auto shown = TzStandaloneTransport::formatBarBeat (c.ppq, c.numerator, c.denominator);
        if (shown != barBeat (c.bar, c.beat))
        {
            check (false, "at frame " + juce::String (c.frame) + " the master is at " + barBeat (c.bar, c.beat) + ", the play head at " + shown);
            return compared;
        }
        ++compared;
    }
    return compared;
}

// The step of the default pattern ("1/16", sixteen steps to a cycle of four quarter notes) a
// position lies in, by the plug-in's rule: floor(phase x 15.9999) within each cycle.
std::int64_t stepIndexAt (double ppq)
{
    const double cycles = ppq / 4.0;
    const double cycle = std::floor (cycles);
    return (std::int64_t) cycle * 16 + (std::int64_t) std::floor ((cycles - cycle) * 15.9999);
}

// The notes played from `firstNote` on start on the first sample of their step, as the play head
// places it, and the play head is within two of the master's ticks of the master's beats.
void checkNotesOnTheGrid (const Session& s, size_t firstNote, const char* what)
{
    const auto count = s.player.noteCount.load (std::memory_order_acquire);
    const double tick = 4.0 / (s.master.metre.beatType * Master::ticksPerBeat);
    int checked = 0;
    for (size_t i = firstNote; i < count; ++i)
    {
        const auto& note = s.player.notes[i];
        if (stepIndexAt (note.ppq) == stepIndexAt (note.ppq - note.quartersPerSample))
        {
            check (false, juce::String (what) + ": a note-on at " + juce::String (note.ppq, 6) + " is not on the first sample of its step");
            return;
        }
        const double master = s.master.beatsAt (note.frame) * 4.0 / s.master.metre.beatType;
        if (std::abs (master - note.ppq) > 2.0 * tick)
        {
            check (false, juce::String (what) + ": a note-on at frame " + juce::String (note.frame) + " is at " + juce::String (note.ppq, 6)
                              + ", the master at " + juce::String (master, 6));
            return;
        }
        ++checked;
    }
    check (checked > 0, juce::String (what) + ": notes were played");
}

// A capture of `bars` bars of the master's metre, each 1/16 step one note, with the time signature.
void checkCapture (Session& s, int bars, int numerator, int denominator, const juce::String& what)
{
    TzMidiClip clip;
    const auto file = s.capture (bars, clip);
    const double barLength = 4.0 * numerator / denominator;
    check (std::abs (clip.lengthInQuarters - bars * barLength) < 1.0e-9,
           what + ": " + juce::String (clip.lengthInQuarters) + " quarter notes captured, " + juce::String (bars * barLength) + " expected");
    check (clip.numerator == numerator && clip.denominator == denominator,
           what + ": the clip's metre is " + juce::String (clip.numerator) + "/" + juce::String (clip.denominator));
    const auto signature = timeSignatureOf (file);
    check (signature.first == numerator && signature.second == denominator,
           what + ": the file's time signature is " + juce::String (signature.first) + "/" + juce::String (signature.second));

    const auto steps = (size_t) std::llround (bars * barLength * 4.0);
    check (clip.notes.size() == steps, what + ": " + juce::String ((int) clip.notes.size()) + " notes captured, " + juce::String ((int) steps) + " expected");
    // Each step's note within a few samples of its sixteenth (a step starts a hair after it).
    for (size_t i = 0; i < clip.notes.size(); ++i)
        if (std::abs (clip.notes[i].start - 0.25 * (double) i) > 1.0e-3)
        {
            check (false, what + ": note " + juce::String ((int) i) + " starts at " + juce::String (clip.notes[i].start));
            break;
        }
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    tztest::TemporaryFolder settings;
    Session s;

    if (! s.player.start (settings.folder))
    {
        std::fprintf (stderr, "FAIL: no JACK server to play on\n");
        return 1;
    }
    s.rate = jack_get_sample_rate (s.player.client);
    const auto seconds = [&] (double t) { return (std::uint32_t) std::llround (t * s.rate); };
    jack_transport_stop (s.player.client);
    s.settle();

    // No master yet: JACK's frame count at the strip's tempo, 4/4. Eight bars at 120 bpm.
    s.player.resetMeasures();
    s.roll (0, seconds (16.2));
    const auto freshCycles = s.player.measuredCycles.load();
    const auto freshCost = s.player.busySeconds.load() / juce::jmax (1, freshCycles);
    checkCapture (s, 4, 4, 4, "before any master");

    // A master in each metre: from bar 1 for a few bars, a locate back while rolling, a capture.
    const Master::Metre metres[] = { { 3, 4, 100 }, { 6, 8, 180 }, { 7, 8, 210 }, { 4, 4, 120 } };
    for (const auto& m : metres)
    {
        const auto name = juce::String ((int) m.beatsPerBar) + "/" + juce::String ((int) m.beatType);
        if (! s.master.join (m))
        {
            std::fprintf (stderr, "FAIL: the master cannot join the server\n");
            return 1;
        }
        s.settle();

        const auto firstCycle = s.player.cycleCount.load();
        const auto firstNote = s.player.noteCount.load();
        const auto bar = [&] (double bars) { return (std::uint32_t) std::llround (bars * s.master.barInQuarters() / 4.0 * m.beatType * 60.0 / m.bpm * s.rate); };

        bool jumped = false;
        s.roll (0, bar (4.5), [&] (std::uint32_t f)
        {
            // Back to bar 2 once, as a loop does.
            if (! jumped && f >= bar (3.2))
            {
                jumped = true;
                jack_transport_locate (s.master.client, bar (1));
            }
        });
        check (jumped, name + ": the locate while rolling");
        check (compareWithMaster (s, firstCycle, m) > 500, name + ": the play head's bar.beat was compared with the master's");
        checkNotesOnTheGrid (s, firstNote, name.toRawUTF8());
        checkCapture (s, 2, (int) m.beatsPerBar, (int) m.beatType, name + " master");

        // A take that starts on a bar line.
        s.roll (bar (6), bar (9) + 10);
        checkCapture (s, 2, (int) m.beatsPerBar, (int) m.beatType, name + " master, from a bar line");

        s.master.leave();
        s.settle();
    }

    // A tempo change from the master while rolling: the bars and beats stay the master's.
    {
        const Master::Metre m { 3, 4, 100 };
        s.master.join (m);
        s.settle();
        const auto firstCycle = s.player.cycleCount.load();
        bool changed = false;
        s.roll (0, seconds (12.0), [&] (std::uint32_t f)
        {
            if (! changed && f >= seconds (5.0))
            {
                changed = true;
                s.master.requestedBpm.store (150.0);
            }
        });
        check (changed && s.master.changeFrame != 0xffffffffu, "the master changed its tempo");
        check (compareWithMaster (s, firstCycle, m) > 1000, "3/4 with a tempo change: the play head's bar.beat was compared");
        checkCapture (s, 4, 3, 4, "3/4 after a tempo change");
        s.master.leave();
        s.settle();
    }

    // The strip with JACK chosen: Play starts JACK's transport, `|<` takes it back to frame 0.
    {
        TzStandaloneTransportStrip strip (*s.player.processor->getStandaloneTransport(), nullptr);
        strip.selectSource (TzStandaloneTransportStrip::Source::jack);
        check (strip.getSource() == TzStandaloneTransportStrip::Source::jack, "the strip chose JACK");
        check (strip.getRewindButton().isEnabled(), "`|<` is there to press under JACK");
        s.locate (seconds (3.0));
        strip.togglePlaying();
        check (waitFor ("Play to start JACK", [&] { return s.player.lastRolling.load() && s.player.lastFrame.load() > seconds (3.1); }),
               "Play started JACK's transport");
        strip.togglePlaying();
        waitFor ("Stop to stop JACK", [&] { return ! s.player.lastRolling.load(); });
        strip.returnToStart();
        check (waitFor ("`|<` to locate JACK", [&] { return s.player.lastFrame.load() == 0; }), "`|<` took JACK's transport to frame 0");
    }
    s.player.processor->getStandaloneTransport()->attachExternalClock (&s.player.clock);

    // The master has gone: captures are whole again, and a cycle costs what it cost before.
    for (int run = 0; run < 3; ++run)
    {
        s.player.resetMeasures();
        s.roll (0, seconds (16.2));
        checkCapture (s, 4, 4, 4, "after the master left, run " + juce::String (run + 1));
    }
    const auto afterCycles = s.player.measuredCycles.load();
    const auto afterCost = s.player.busySeconds.load() / juce::jmax (1, afterCycles);
    std::printf ("processor CPU time per cycle: %.1f us before any master, %.1f us after (longest %.1f us)\n",
                 freshCost * 1.0e6, afterCost * 1.0e6, s.player.longestCycle.load() * 1.0e6);
    check (afterCost < 2.0 * freshCost + 20.0e-6, "after a master came and went a cycle costs as much as before");

    s.player.stop();
    if (failures == 0)
        std::printf ("PASS: the JACK clock follows every master and captures whole bars\n");
    return failures == 0 ? 0 : 1;
}
