// A small CLAP host written against the CLAP headers only: it loads a .clap file, plays the plug-in
// on an audio thread of its own with the host's transport in every process call, and keeps what
// the plug-in sent with its sample position. The main thread is the thread that made the host; it
// serves the plug-in's timers and main-thread callbacks (and, on Windows, the thread's window
// messages) in idle(), as a host's event loop does.
//
// On Windows (the MinGW cross build) <dlfcn.h> is tests/windows/compat's, over LoadLibrary.

#pragma once

#include <clap/clap.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tzclap
{
// The host's transport for one process call, in the host's own terms.
struct Transport
{
    bool playing = false;
    double tempo = 120.0;
    double ppq = 0.0;          // song position of the call's first sample, in quarter notes
    bool looping = false;
    double loopStart = 0.0, loopEnd = 0.0;
    int numerator = 4, denominator = 4;
};

inline clap_event_transport toClap (const Transport& t)
{
    clap_event_transport e {};
    e.header.size = sizeof (e);
    e.header.type = CLAP_EVENT_TRANSPORT;
    e.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    e.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
              | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (t.playing ? CLAP_TRANSPORT_IS_PLAYING : 0)
              | (t.looping ? CLAP_TRANSPORT_IS_LOOP_ACTIVE : 0);
    const double beatsPerBar = t.numerator * 4.0 / t.denominator;
    const double bar = std::floor (t.ppq / beatsPerBar + 1.0e-9);
    e.song_pos_beats = (clap_beattime) std::llround (t.ppq * (double) CLAP_BEATTIME_FACTOR);
    e.song_pos_seconds = (clap_sectime) std::llround (t.ppq * 60.0 / t.tempo * (double) CLAP_SECTIME_FACTOR);
    e.tempo = t.tempo;
    e.loop_start_beats = (clap_beattime) std::llround (t.loopStart * (double) CLAP_BEATTIME_FACTOR);
    e.loop_end_beats = (clap_beattime) std::llround (t.loopEnd * (double) CLAP_BEATTIME_FACTOR);
    e.loop_start_seconds = (clap_sectime) std::llround (t.loopStart * 60.0 / t.tempo * (double) CLAP_SECTIME_FACTOR);
    e.loop_end_seconds = (clap_sectime) std::llround (t.loopEnd * 60.0 / t.tempo * (double) CLAP_SECTIME_FACTOR);
    e.bar_start = (clap_beattime) std::llround (bar * beatsPerBar * (double) CLAP_BEATTIME_FACTOR);
    e.bar_number = (int32_t) bar;
    e.tsig_num = (uint16_t) t.numerator;
    e.tsig_denom = (uint16_t) t.denominator;
    return e;
}

// The position the plug-in was told, as it reads it back: CLAP carries beats in fixed point.
inline double sentPpq (const Transport& t)
{
    return (double) toClap (t).song_pos_beats / (double) CLAP_BEATTIME_FACTOR;
}

// A MIDI message the plug-in sent, at its sample in the host's run (all process calls laid end to
// end since the host was made).
struct SentMidi
{
    std::int64_t sample;
    std::uint8_t status, data1, data2;
    std::uint16_t port;
};

// One thread of its own that runs the work it is given: the audio thread. CLAP lets a host use
// several, but one is how most hosts play one plug-in.
class AudioThread
{
public:
    AudioThread() : thread ([this] { loop(); }) {}

    ~AudioThread()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    void start (std::function<void()> work)
    {
        wait();
        const std::lock_guard<std::mutex> guard (lock);
        job = std::move (work);
        busy = true;
        changed.notify_all();
    }

    void wait()
    {
        std::unique_lock<std::mutex> guard (lock);
        changed.wait (guard, [this] { return ! busy; });
    }

    void run (std::function<void()> work)
    {
        start (std::move (work));
        wait();
    }

    std::thread::id id() const { return thread.get_id(); }

private:
    void loop()
    {
        std::unique_lock<std::mutex> guard (lock);
        for (;;)
        {
            changed.wait (guard, [this] { return quit || busy; });
            if (! busy)
                return;
            guard.unlock();
            job();
            guard.lock();
            busy = false;
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> job;
    bool busy = false, quit = false;
    std::thread thread;
};

class Host
{
public:
    explicit Host (const std::string& path)
    {
        host.clap_version = CLAP_VERSION;
        host.host_data = this;
        host.name = "tz-clap-test-host";
        host.vendor = "tests";
        host.url = "";
        host.version = "1";
        host.get_extension = &Host::getExtension;
        host.request_restart = [] (const clap_host*) {};
        host.request_process = [] (const clap_host*) {};
        host.request_callback = [] (const clap_host* h) { self (h).callbackRequested = true; };

        library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            throw std::runtime_error ("cannot load " + path);
        entry = reinterpret_cast<const clap_plugin_entry*> (dlsym (library, "clap_entry"));
        if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version) || ! entry->init (path.c_str()))
            throw std::runtime_error ("no usable clap_entry in " + path);
        factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
        if (factory == nullptr || factory->get_plugin_count (factory) != 1)
            throw std::runtime_error ("no plug-in factory with one plug-in");
        descriptor = factory->get_plugin_descriptor (factory, 0);
        plugin = factory->create_plugin (factory, &host, descriptor->id);
        if (plugin == nullptr || ! plugin->init (plugin))
            throw std::runtime_error ("the plug-in did not initialise");

        params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        state = extension<clap_plugin_state> (CLAP_EXT_STATE);
        notePorts = extension<clap_plugin_note_ports> (CLAP_EXT_NOTE_PORTS);
        audioPorts = extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
        timer = extension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);

        if (params != nullptr)
            for (uint32_t i = 0; i < params->count (plugin); ++i)
            {
                clap_param_info info {};
                params->get_info (plugin, i, &info);
                paramInfos.push_back (info);
            }
    }

    ~Host()
    {
        if (plugin != nullptr)
        {
            deactivate();
            plugin->destroy (plugin);
        }
        if (entry != nullptr)
            entry->deinit();
        if (library != nullptr)
            dlclose (library);
    }

    Host (const Host&) = delete;
    Host& operator= (const Host&) = delete;

    template <typename Ext>
    const Ext* extension (const char* id) const
    {
        return static_cast<const Ext*> (plugin->get_extension (plugin, id));
    }

    //==========================================================================================
    // Main thread.
    bool activate (double rate, uint32_t maxFrames)
    {
        deactivate();
        if (! plugin->activate (plugin, rate, 1, maxFrames))
            return false;
        active = true;
        sampleRate = rate;
        audio.run ([this] { processing = plugin->start_processing (plugin); });
        return processing;
    }

    void deactivate()
    {
        if (! active)
            return;
        if (processing)
            audio.run ([this] { plugin->stop_processing (plugin); });
        processing = false;
        plugin->deactivate (plugin);
        active = false;
    }

    // What a host's event loop does between process calls: the plug-in's timers and the
    // main-thread callback it asked for.
    void idle()
    {
#ifdef _WIN32
        // On Windows JUCE's message thread is the one whose window messages get dispatched.
        MSG message;
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
#endif
        if (timer != nullptr)
            for (auto id : timerIds())
                timer->on_timer (plugin, id);
        if (callbackRequested.exchange (false))
            plugin->on_main_thread (plugin);
    }

    void idleFor (std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end)
        {
            idle();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    std::string saveState() const
    {
        std::string bytes;
        clap_ostream out { &bytes, [] (const clap_ostream* s, const void* data, uint64_t size) -> int64_t
                           {
                               static_cast<std::string*> (s->ctx)->append (static_cast<const char*> (data), (size_t) size);
                               return (int64_t) size;
                           } };
        if (! state->save (plugin, &out))
            throw std::runtime_error ("state save failed");
        return bytes;
    }

    bool loadState (const std::string& bytes) const
    {
        struct Reader
        {
            const std::string* bytes;
            size_t at;
        } reader { &bytes, 0 };
        clap_istream in { &reader, [] (const clap_istream* s, void* data, uint64_t size) -> int64_t
                          {
                              auto& r = *static_cast<Reader*> (s->ctx);
                              // A little at a time, as a host reading from a file may hand it over.
                              const auto n = std::min<size_t> ({ (size_t) size, r.bytes->size() - r.at, (size_t) 1000 });
                              std::memcpy (data, r.bytes->data() + r.at, n);
                              r.at += n;
                              return (int64_t) n;
                          } };
        return state->load (plugin, &in);
    }

    double value (clap_id id) const
    {
        double v = -1.0;
        params->get_value (plugin, id, &v);
        return v;
    }

    std::string text (clap_id id, double v) const
    {
        char buffer[256] {};
        if (! params->value_to_text (plugin, id, v, buffer, sizeof (buffer)))
            return "<refused>";
        return buffer;
    }

    bool valueOf (clap_id id, const std::string& display, double& v) const
    {
        return params->text_to_value (plugin, id, display.c_str(), &v);
    }

    const clap_param_info* param (const std::string& name) const
    {
        for (const auto& info : paramInfos)
            if (name == info.name)
                return &info;
        return nullptr;
    }

    // Parameter changes outside processing, through params.flush on the calling thread (CLAP
    // allows the main thread while not processing, and the audio thread).
    void flush (const std::vector<std::pair<const clap_param_info*, double>>& changes)
    {
        Events in;
        for (const auto& [info, v] : changes)
            in.addParam (*info, v, 0);
        std::vector<SentMidi> sent;
        sent.reserve (1024);
        Output out (0, sent);
        if (aroundPluginCall)
            aroundPluginCall (true, ! changes.empty());
        params->flush (plugin, in.list(), out.list());
        if (aroundPluginCall)
            aroundPluginCall (false, ! changes.empty());
    }

    //==========================================================================================
    // One process call on the audio thread, with the transport (or none: a free-running host)
    // and any parameter changes at its first sample. Returns what the plug-in sent in it.
    std::vector<SentMidi> process (uint32_t frames, const Transport* transport,
                                   const std::vector<std::pair<const clap_param_info*, double>>& changes = {})
    {
        std::vector<SentMidi> sent;
        audio.run ([&] { sent = processHere (frames, transport, changes); });
        return sent;
    }

    // The same on the calling thread, which must be the audio thread (see runOnAudioThread).
    std::vector<SentMidi> processHere (uint32_t frames, const Transport* transport,
                                       const std::vector<std::pair<const clap_param_info*, double>>& changes = {})
    {
        if (left.size() < frames)
        {
            left.resize (frames);
            right.resize (frames);
        }
        std::fill (left.begin(), left.begin() + frames, 1.0f);
        std::fill (right.begin(), right.begin() + frames, -1.0f);
        float* channels[] = { left.data(), right.data() };
        clap_audio_buffer output {};
        output.data32 = channels;
        output.channel_count = 2;

        Events in;
        for (const auto& [info, v] : changes)
            in.addParam (*info, v, 0);
        Output out (position, outputScratch);

        clap_event_transport clapTransport {};
        if (transport != nullptr)
            clapTransport = toClap (*transport);

        clap_process p {};
        p.steady_time = position;
        p.frames_count = frames;
        p.transport = transport != nullptr ? &clapTransport : nullptr;
        p.audio_outputs = &output;
        p.audio_outputs_count = 1;
        p.in_events = in.list();
        p.out_events = out.list();

        if (aroundPluginCall)
            aroundPluginCall (true, ! changes.empty());
        lastStatus = plugin->process (plugin, &p);
        if (aroundPluginCall)
            aroundPluginCall (false, ! changes.empty());

        for (uint32_t i = 0; i < frames; ++i)
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
        paramEventsOut += out.paramEvents;
        position += frames;
        return outputScratch;
    }

    // Starts `work` on the audio thread and returns at once; waitForAudioThread() waits for it.
    void runOnAudioThread (std::function<void()> work) { audio.start (std::move (work)); }
    void waitForAudioThread() { audio.wait(); }

    // Called just before (entering) and after each process and flush call, with whether the call
    // carries parameter changes: the plug-in's own time inside them, for tests that watch what it
    // does there.
    std::function<void (bool entering, bool carriesParameterChanges)> aroundPluginCall;

    static Host& self (const clap_host* h) { return *static_cast<Host*> (h->host_data); }

    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }
    bool isAudioThread() const { return std::this_thread::get_id() == audio.id(); }

    clap_host host {};
    void* library = nullptr;
    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;
    const clap_plugin_descriptor* descriptor = nullptr;
    const clap_plugin* plugin = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_state* state = nullptr;
    const clap_plugin_note_ports* notePorts = nullptr;
    const clap_plugin_audio_ports* audioPorts = nullptr;
    const clap_plugin_timer_support* timer = nullptr;
    std::vector<clap_param_info> paramInfos;

    double sampleRate = 0.0;
    std::int64_t position = 0;     // samples processed so far
    float peak = 0.0f;             // the loudest sample the plug-in left in its output
    int paramEventsOut = 0;        // parameter events the plug-in sent the host
    clap_process_status lastStatus = CLAP_PROCESS_ERROR;
    std::atomic<int> threadRuleBreaks { 0 };   // calls the plug-in made on the wrong thread
    std::atomic<bool> stateMarkedDirty { false };

private:
    // Input events: parameter values, in time order.
    class Events
    {
    public:
        void addParam (const clap_param_info& info, double v, uint32_t time)
        {
            clap_event_param_value e {};
            e.header.size = sizeof (e);
            e.header.type = CLAP_EVENT_PARAM_VALUE;
            e.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
            e.header.time = time;
            e.param_id = info.id;
            e.cookie = info.cookie;
            e.note_id = -1;
            e.port_index = -1;
            e.channel = -1;
            e.key = -1;
            e.value = v;
            values.push_back (e);
        }

        const clap_input_events* list()
        {
            events.ctx = this;
            events.size = [] (const clap_input_events* l) { return (uint32_t) static_cast<Events*> (l->ctx)->values.size(); };
            events.get = [] (const clap_input_events* l, uint32_t i) -> const clap_event_header*
            { return &static_cast<Events*> (l->ctx)->values[i].header; };
            return &events;
        }

    private:
        std::vector<clap_event_param_value> values;
        clap_input_events events {};
    };

    struct Output
    {
        Output (std::int64_t start, std::vector<SentMidi>& into) : blockStart (start), midi (into)
        {
            midi.clear();
        }

        const clap_output_events* list()
        {
            events.ctx = this;
            events.try_push = [] (const clap_output_events* l, const clap_event_header* e) -> bool
            {
                auto& o = *static_cast<Output*> (l->ctx);
                if (e->space_id == CLAP_CORE_EVENT_SPACE_ID && e->type == CLAP_EVENT_MIDI)
                {
                    const auto* m = reinterpret_cast<const clap_event_midi*> (e);
                    if (o.midi.size() < o.midi.capacity())
                        o.midi.push_back ({ o.blockStart + e->time, m->data[0], m->data[1], m->data[2], m->port_index });
                    else
                        return false;
                }
                else if (e->space_id == CLAP_CORE_EVENT_SPACE_ID
                         && (e->type == CLAP_EVENT_PARAM_VALUE || e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN
                             || e->type == CLAP_EVENT_PARAM_GESTURE_END))
                    ++o.paramEvents;
                return true;
            };
            return &events;
        }

        std::int64_t blockStart;
        std::vector<SentMidi>& midi;
        int paramEvents = 0;
        clap_output_events events {};
    };

    std::vector<clap_id> timerIds()
    {
        const std::lock_guard<std::mutex> guard (timerLock);
        return timers;
    }


    void expectMainThread()
    {
        if (! isMainThread())
            ++threadRuleBreaks;
    }

    static const void* getExtension (const clap_host*, const char* id)
    {
        static const clap_host_thread_check threadCheck {
            [] (const clap_host* h) { return self (h).isMainThread(); },
            [] (const clap_host* h) { return self (h).isAudioThread(); }
        };
        static const clap_host_timer_support timerSupport {
            [] (const clap_host* h, uint32_t, clap_id* id)
            {
                auto& s = self (h);
                s.expectMainThread();
                const std::lock_guard<std::mutex> guard (s.timerLock);
                *id = s.nextTimerId++;
                s.timers.push_back (*id);
                return true;
            },
            [] (const clap_host* h, clap_id id)
            {
                auto& s = self (h);
                s.expectMainThread();
                const std::lock_guard<std::mutex> guard (s.timerLock);
                s.timers.erase (std::remove (s.timers.begin(), s.timers.end(), id), s.timers.end());
                return true;
            }
        };
        static const clap_host_params params {
            [] (const clap_host* h, clap_param_rescan_flags) { self (h).expectMainThread(); },
            [] (const clap_host* h, clap_id, clap_param_clear_flags) { self (h).expectMainThread(); },
            [] (const clap_host*) {}
        };
        static const clap_host_state state {
            [] (const clap_host* h) { self (h).expectMainThread(); self (h).stateMarkedDirty = true; }
        };
        static const clap_host_log log {
            [] (const clap_host*, clap_log_severity severity, const char* message)
            {
                if (severity >= CLAP_LOG_ERROR)
                    std::fprintf (stderr, "plug-in log: %s\n", message);
            }
        };

        if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0)  return &threadCheck;
        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0) return &timerSupport;
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)        return &params;
        if (std::strcmp (id, CLAP_EXT_STATE) == 0)         return &state;
        if (std::strcmp (id, CLAP_EXT_LOG) == 0)           return &log;
        return nullptr;
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    AudioThread audio;
    bool active = false, processing = false;
    std::atomic<bool> callbackRequested { false };
    std::mutex timerLock;
    std::vector<clap_id> timers;
    clap_id nextTimerId = 1;
    std::vector<float> left, right;
    std::vector<SentMidi> outputScratch = std::vector<SentMidi> (8192);
};
} // namespace tzclap
