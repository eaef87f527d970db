// A JACK client that drives the transport for a plug-in host on the same server and records what
// the plug-in sends. It is the timebase master (4/4 at a fixed tempo, so the host can read bars
// and beats), plays, stops inside a step, resumes, locates while stopped and while rolling, and
// writes every process cycle and every MIDI event of its input in the log format that
// check_host_log.py reads.
//
// The server runs in freewheel mode while the probe plays: cycles follow one another as fast as
// the clients finish and the server waits for every client, so a busy machine slows the run down
// but cannot make the server miss a cycle. The transport script runs inside the process
// callback, cycle by cycle, so where a stop or a locate lands does not depend on when the main
// thread gets the processor either.
//
//   tz_jack_probe [--await-connection] SOURCE_PORT LOG_FILE HOST FORMAT
//
// SOURCE_PORT is the plug-in host's MIDI output (for jalv "<client name>:out"); HOST and FORMAT
// name the run in the log. The probe connects SOURCE_PORT to its input "tz_probe:in" itself, or,
// with --await-connection, waits until something else has: for a host that must start after the
// probe (so that the probe is the timebase master before the host looks for one) and whose port
// exists before the plug-in plays, the run script connects it once the host has the plug-in
// running. The input port appears only once the probe is the timebase master.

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

    // The transport script, run by the process thread once the main thread has set `go`.
    struct Action
    {
        enum Kind { settle, locate, start, reach, stop } kind;
        jack_nframes_t frame = 0;
        bool rolling = false;
    };
    std::vector<Action> script;
    std::atomic<bool> go { false };
    std::atomic<size_t> nextAction { 0 };
    int phase = 0;
    unsigned cyclesInPhase = 0;
    jack_nframes_t barLength = 0;
};

void fillBarsAndBeats (jack_position_t& pos, double rate);

// One cycle of the transport script: issues the current action's request or checks whether it
// has taken effect, and moves on when it has. `rolling` and `frame` are this cycle's.
void runScript (Probe& p, bool rolling, jack_nframes_t frame)
{
    const auto index = p.nextAction.load (std::memory_order_relaxed);
    if (! p.go.load (std::memory_order_acquire) || index >= p.script.size())
        return;

    auto& a = p.script[index];
    bool done = false;

    switch (a.kind)
    {
        case Probe::Action::settle:
            // Some cycles in the new state, so the plug-in's handling of it is seen.
            if (p.phase == 0 && rolling == a.rolling)
                p.phase = 1;
            done = p.phase == 1 && ++p.cyclesInPhase >= 8;
            break;

        case Probe::Action::locate:
            if (p.phase == 0)
            {
                // The new bars and beats travel with the request: clients that read the
                // transport in the cycle of the jump (jalv does) would otherwise see the new
                // frame with the bars and beats that the timebase callback computed for the old
                // one.
                jack_position_t target {};
                target.frame = a.frame;
                fillBarsAndBeats (target, p.rate);
                p.jumpRequested.store (true);
                jack_transport_reposition (p.client, &target);
                p.phase = 1;
            }
            else
            {
                done = frame >= a.frame && frame < a.frame + p.barLength;
            }
            break;

        case Probe::Action::start:
            jack_transport_start (p.client);
            done = true;
            break;

        case Probe::Action::reach:
            done = frame >= a.frame;
            break;

        case Probe::Action::stop:
            jack_transport_stop (p.client);
            a = { Probe::Action::settle, 0, false };
            break;
    }

    if (done)
    {
        p.phase = 0;
        p.cyclesInPhase = 0;
        p.nextAction.store (index + 1, std::memory_order_release);
    }
}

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
    runScript (p, rolling, pos.frame);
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
    // Minutes: a freewheeling server on a loaded machine is slow, never stuck.
    for (int i = 0; i < 300000; ++i)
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
    const bool awaitConnection = argc > 1 && std::strcmp (argv[1], "--await-connection") == 0;
    if (argc != (awaitConnection ? 6 : 5))
    {
        std::fprintf (stderr, "usage: %s [--await-connection] SOURCE_PORT LOG_FILE HOST FORMAT\n", argv[0]);
        return 2;
    }
    const char* const sourcePort = argv[awaitConnection ? 2 : 1];
    const char* const logFile = argv[awaitConnection ? 3 : 2];
    const char* const hostName = argv[awaitConnection ? 4 : 3];
    const char* const formatName = argv[awaitConnection ? 5 : 4];

    Probe p;
    p.records.resize (400000);
    p.client = jack_client_open ("tz_probe", JackNoStartServer, nullptr);
    if (p.client == nullptr)
    {
        std::fprintf (stderr, "FAIL: no JACK server\n");
        return 1;
    }

    p.rate = jack_get_sample_rate (p.client);
    jack_set_process_callback (p.client, process, &p);
    jack_set_xrun_callback (p.client, xrun, &p);

    // The timebase first: a run script takes the input port's appearance to mean that the probe
    // is the master.
    if (jack_set_timebase_callback (p.client, 0, timebase, &p) != 0
        || (p.input = jack_port_register (p.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0)) == nullptr
        || jack_activate (p.client) != 0)
    {
        std::fprintf (stderr, "FAIL: cannot set up the JACK client\n");
        return 1;
    }

    const std::string inputName = std::string (jack_get_client_name (p.client)) + ":in";
    if (awaitConnection)
    {
        if (! waitFor ("the host's port to be connected", [&p, sourcePort] { return jack_port_connected_to (p.input, sourcePort) != 0; }))
            return 1;
    }
    else if (jack_connect (p.client, sourcePort, inputName.c_str()) != 0)
    {
        std::fprintf (stderr, "FAIL: cannot connect %s to %s\n", sourcePort, inputName.c_str());
        return 1;
    }

    const auto bar = (jack_nframes_t) std::lround (p.rate * 60.0 / tempo * beatsPerBar);
    p.barLength = bar;
    using A = Probe::Action;
    p.script = {
        { A::settle, 0, false }, { A::locate, 0 },
        // Two bars; the stop falls inside a step.
        { A::start }, { A::reach, 2 * bar + 2500 }, { A::stop },
        // Resume where it stopped.
        { A::start }, { A::reach, 3 * bar + 1000 }, { A::stop },
        // Locate while stopped into a step and play, then jump back while rolling as a loop does.
        { A::locate, 6 * bar + 3000 }, { A::start }, { A::reach, 7 * bar },
        { A::locate, 5 * bar }, { A::reach, 6 * bar + 2000 }, { A::stop },
    };

    if (jack_set_freewheel (p.client, 1) != 0)
    {
        std::fprintf (stderr, "FAIL: the server would not freewheel\n");
        return 1;
    }
    // Switching to freewheel may itself count as a late cycle; what counts is what follows.
    const auto cyclesBefore = p.cycles.load();
    waitFor ("freewheeling cycles", [&p, cyclesBefore] { return p.cycles.load() >= cyclesBefore + 16; });
    p.xruns.store (0);
    p.go.store (true, std::memory_order_release);
    const bool ok = waitFor ("the transport script", [&p] { return p.nextAction.load() >= p.script.size(); });
    jack_set_freewheel (p.client, 0);

    jack_deactivate (p.client);
    jack_client_close (p.client);

    if (! ok)
        return 1;

    if (const auto missed = p.xruns.load())
    {
        std::fprintf (stderr, "XRUN: the JACK server missed cycles (%u times); this run proves nothing\n", missed);
        return 3;
    }

    auto* out = std::fopen (logFile, "w");
    if (out == nullptr)
        return 1;

    std::fprintf (out, "host %s %s rate %.0f tempo %.1f tick %.6f\n", hostName, formatName, p.rate, tempo, p.rate * 60.0 / tempo / ticksPerBeat);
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
