// A JACK client that drives the transport for a plug-in host on the same server and records what
// the plug-in sends. It is the timebase master (4/4 at a fixed tempo, so the host can read bars
// and beats), plays, stops inside a step, resumes, locates while stopped and while rolling, and
// writes every process cycle and every MIDI event of its input in the log format that
// check_host_log.py reads:
//
//   tz_jack_probe SOURCE_PORT LOG_FILE
//
// SOURCE_PORT is the plug-in host's MIDI output (for jalv "<client name>:out").

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/transport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double tempo = 120.0;
constexpr double beatsPerBar = 4.0;
// A fine tick keeps the host's rounding of the position well under a sample.
constexpr double ticksPerBeat = 960000.0;

struct Record
{
    bool isCycle;
    jack_nframes_t position;    // cycle: transport frame; event: transport frame of the event
    jack_nframes_t length;
    bool rolling;
    unsigned char bytes[3];
};

struct Probe
{
    jack_client_t* client = nullptr;
    jack_port_t* input = nullptr;
    double rate = 48000.0;

    // Written by the process thread only; read by the main thread after it deactivated the client.
    std::vector<Record> records;
    std::atomic<size_t> count { 0 };

    std::atomic<jack_nframes_t> frame { 0 };
    std::atomic<bool> rolling { false };
    std::atomic<unsigned> cycles { 0 };

    // A server that misses cycles moves the frame on while the timebase master computes no bars
    // and beats for them, so a host may hand the plug-in a frame with the bars and beats of an
    // earlier cycle. Such a run says nothing about the plug-in.
    std::atomic<unsigned> xruns { 0 };
    std::atomic<bool> jumpRequested { false };
    bool wasRolling = false;
    jack_nframes_t expectedFrame = 0;
};

int xrun (void* arg)
{
    static_cast<Probe*> (arg)->xruns.fetch_add (1);
    return 0;
}

int process (jack_nframes_t n, void* arg)
{
    auto& p = *static_cast<Probe*> (arg);
    jack_position_t pos;
    const bool rolling = jack_transport_query (p.client, &pos) == JackTransportRolling;
    auto c = p.count.load (std::memory_order_relaxed);

    auto put = [&] (const Record& r)
    {
        if (c < p.records.size())
            p.records[c++] = r;
    };

    put ({ true, pos.frame, n, rolling, {} });

    if (! rolling)
        p.jumpRequested.store (false);
    // A rolling transport that lands elsewhere than one cycle on, with no locate asked for, lost
    // cycles on the way.
    if (p.wasRolling && rolling && pos.frame != p.expectedFrame && ! p.jumpRequested.exchange (false))
        p.xruns.fetch_add (1);
    p.wasRolling = rolling;
    p.expectedFrame = pos.frame + n;

    auto* buffer = jack_port_get_buffer (p.input, n);
    const auto events = jack_midi_get_event_count (buffer);

    for (uint32_t i = 0; i < events; ++i)
    {
        jack_midi_event_t ev;
        if (jack_midi_event_get (&ev, buffer, i) != 0)
            continue;

        Record r { false, pos.frame + ev.time, 0, rolling, { 0, 0, 0 } };
        std::memcpy (r.bytes, ev.buffer, std::min<size_t> (ev.size, 3));
        put (r);
    }

    p.count.store (c, std::memory_order_release);
    p.frame.store (pos.frame, std::memory_order_relaxed);
    p.rolling.store (rolling, std::memory_order_relaxed);
    p.cycles.fetch_add (1, std::memory_order_release);
    return 0;
}

void fillBarsAndBeats (jack_position_t& pos, double rate)
{
    const auto totalTicks = std::llround ((double) pos.frame * tempo / 60.0 / rate * ticksPerBeat);
    const auto ticksPerBar = (long long) (beatsPerBar * ticksPerBeat);
    const auto bar = totalTicks / ticksPerBar;
    const auto inBar = totalTicks % ticksPerBar;

    pos.valid = (jack_position_bits_t) (pos.valid | JackPositionBBT);
    pos.bar = (int32_t) bar + 1;
    pos.beat = (int32_t) (inBar / (long long) ticksPerBeat) + 1;
    pos.tick = (int32_t) (inBar % (long long) ticksPerBeat);
    pos.bar_start_tick = (double) (bar * ticksPerBar);
    pos.beats_per_bar = (float) beatsPerBar;
    pos.beat_type = 4.0f;
    pos.ticks_per_beat = ticksPerBeat;
    pos.beats_per_minute = tempo;
}

void timebase (jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg)
{
    fillBarsAndBeats (*pos, static_cast<Probe*> (arg)->rate);
}

bool waitFor (const char* what, const std::function<bool()>& done)
{
    for (int i = 0; i < 60000; ++i)
    {
        if (done())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    std::fprintf (stderr, "FAIL: timed out waiting for %s\n", what);
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s SOURCE_PORT LOG_FILE\n", argv[0]);
        return 2;
    }

    Probe p;
    p.records.resize (400000);
    p.client = jack_client_open ("tz_probe", JackNoStartServer, nullptr);
    if (p.client == nullptr)
    {
        std::fprintf (stderr, "FAIL: no JACK server\n");
        return 1;
    }

    p.rate = jack_get_sample_rate (p.client);
    p.input = jack_port_register (p.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (p.client, process, &p);
    jack_set_xrun_callback (p.client, xrun, &p);

    if (p.input == nullptr || jack_set_timebase_callback (p.client, 0, timebase, &p) != 0
        || jack_activate (p.client) != 0)
    {
        std::fprintf (stderr, "FAIL: cannot set up the JACK client\n");
        return 1;
    }

    const std::string inputName = std::string (jack_get_client_name (p.client)) + ":in";
    if (jack_connect (p.client, argv[1], inputName.c_str()) != 0)
    {
        std::fprintf (stderr, "FAIL: cannot connect %s to %s\n", argv[1], inputName.c_str());
        return 1;
    }

    const auto bar = (jack_nframes_t) std::lround (p.rate * 60.0 / tempo * beatsPerBar);
    const auto reach = [&p] (const char* what, jack_nframes_t f)
    {
        return waitFor (what, [&p, f] { return p.frame.load() >= f; });
    };
    const auto settle = [&p] (bool rolling)
    {
        // Some cycles in the new state, so the plug-in's handling of it is seen.
        const auto start = p.cycles.load();
        return waitFor ("the transport", [&p, rolling] { return p.rolling.load() == rolling; })
            && waitFor ("cycles", [&p, start] { return p.cycles.load() >= start + 8; });
    };
    const auto locate = [&p, bar] (jack_nframes_t f)
    {
        // The new bars and beats travel with the request: clients that read the transport in
        // the cycle of the jump (jalv does) would otherwise see the new frame with the bars
        // and beats that the timebase callback computed for the old one.
        jack_position_t target {};
        target.frame = f;
        fillBarsAndBeats (target, p.rate);
        p.jumpRequested.store (true);
        jack_transport_reposition (p.client, &target);
        return waitFor ("the locate", [&p, f, bar] { const auto x = p.frame.load(); return x >= f && x < f + bar; });
    };
    const auto start = [&p] { jack_transport_start (p.client); return true; };
    const auto stop = [&p, &settle] { jack_transport_stop (p.client); return settle (false); };

    const bool ok = settle (false) && locate (0)
        // Two bars; the stop falls inside a step.
        && start() && reach ("two bars", 2 * bar + 2500) && stop()
        // Resume where it stopped.
        && start() && reach ("the resumed bar", 3 * bar + 1000) && stop()
        // Locate while stopped into a step and play, then jump back while rolling as a loop does.
        && locate (6 * bar + 3000) && start() && reach ("a bar", 7 * bar)
        && locate (5 * bar) && reach ("the bar after the jump", 6 * bar + 2000) && stop();

    jack_deactivate (p.client);
    jack_client_close (p.client);

    if (! ok)
        return 1;

    if (const auto missed = p.xruns.load())
    {
        std::fprintf (stderr, "XRUN: the JACK server missed cycles (%u times); this run proves nothing\n", missed);
        return 3;
    }

    auto* out = std::fopen (argv[2], "w");
    if (out == nullptr)
        return 1;

    std::fprintf (out, "host jalv LV2 rate %.0f tempo %.1f tick %.6f\n", p.rate, tempo, p.rate * 60.0 / tempo / ticksPerBeat);
    const auto n = p.count.load (std::memory_order_acquire);
    for (size_t i = 0; i < n; ++i)
    {
        const auto& r = p.records[i];
        if (r.isCycle)
            std::fprintf (out, "cycle %u %u %d\n", r.position, r.length, r.rolling ? 1 : 0);
        else
            std::fprintf (out, "midi %u %d %d %d\n", r.position, r.bytes[0], r.bytes[1], r.bytes[2]);
    }
    std::fclose (out);

    if (n == p.records.size())
    {
        std::fprintf (stderr, "FAIL: the record buffer overflowed\n");
        return 1;
    }
    return 0;
}
