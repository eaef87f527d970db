// A user-space ALSA sequencer for the Standalone's live MIDI-output test, preloaded in front of
// libasound into the Standalone's process only. Test machines have no sequencer device, and
// JUCE's Linux MidiOutput speaks to nothing else; with this library the real Standalone lists,
// opens and plays into a MIDI synth exactly through JUCE's ALSA code. Everything outside the
// sequencer (PCM, controls, and the MIDI byte encoder JUCE uses before each send) stays the real
// libasound's.
//
// The sequencer holds the clients a small Linux machine shows: System (0), Midi Through (14) and a
// synth (128); the process's own client comes next. As in the kernel, an event reaches the synth
// through a subscription or when addressed to it, and every event the synth receives is appended
// to the file named by TZ_FAKE_SEQ_LOG, one line each:
//     SECONDS FRAME connect CLIENT:PORT CLIENT:PORT            a subscription made
//     SECONDS FRAME noteon|noteoff CHANNEL NOTE VELOCITY       CHANNEL 1-16
//     SECONDS FRAME controller CHANNEL NUMBER VALUE
//     SECONDS FRAME event TYPE                                 anything else
// SECONDS is CLOCK_MONOTONIC at the moment the event was sent. FRAME is the JACK server's frame
// time at the start of the process cycle in which it was sent (-1 without a server): JUCE's
// Standalone sends a block's MIDI from inside its JACK callback, so FRAME tells exactly which
// cycle made a note, whatever the machine's load did to the wall clock. The fake reads it through
// a JACK client of its own that is never activated (it has no ports and no callback).
//
// Only the sequencer calls JUCE 7 makes are here; the live test checks that the Standalone
// imports no other, so a JUCE that starts using one fails that check rather than crashing.
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The audio thread sends under the same lock with which the message thread lists and connects.
// The audio thread runs at real-time priority and the message thread does not: with a plain
// mutex, a message thread preempted while holding it (a busy machine) would stall the audio
// thread for as long, and the notes would arrive late for a reason of the fake's own. Priority
// inheritance lends the holder the waiter's priority, as the kernel's sequencer never blocks.
class PriorityInheritingMutex
{
public:
    PriorityInheritingMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init (&attributes);
        pthread_mutexattr_setprotocol (&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init (&mutex, &attributes);
        pthread_mutexattr_destroy (&attributes);
    }
    ~PriorityInheritingMutex()    { pthread_mutex_destroy (&mutex); }
    void lock()                   { pthread_mutex_lock (&mutex); }
    void unlock()                 { pthread_mutex_unlock (&mutex); }

private:
    pthread_mutex_t mutex;
};

struct _snd_seq
{
    int client = -1;
    bool nonblocking = false;
    // Never written: nothing ever sends to this client's ports, so a reader polls and sees nothing.
    int idlePipe[2] { -1, -1 };
};

// ALSA's headers keep these records opaque and JUCE reaches them only through the calls below,
// all of which are here, so their layout is the fake's own.
struct _snd_seq_system_info
{
    int queues, clients, ports, channels, curClients, curQueues;
};

struct _snd_seq_client_info
{
    int client;
    char name[64];
    int numPorts;
};

struct _snd_seq_port_info
{
    int client, port;
    char name[64];
    unsigned int capability, type;
};

namespace
{
constexpr int firstUserClient = 128;
constexpr unsigned int readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned int writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr int synthClient = firstUserClient;

struct Port
{
    std::string name;
    unsigned int capability = 0, type = 0;
};

struct Client
{
    std::string name;
    std::map<int, Port> ports;
};

struct Subscription
{
    snd_seq_addr_t sender, dest;
};

class Sequencer
{
public:
    static Sequencer& get()
    {
        static Sequencer instance;
        return instance;
    }

    // One lock for everything: the message thread lists and connects while the audio thread
    // sends, as a kernel sequencer would let them.
    PriorityInheritingMutex lock;
    std::map<int, Client> clients;
    std::vector<Subscription> subscriptions;

    // The kernel gives a new client the lowest free number from 128 on, so a program that closes
    // and reopens the sequencer (JUCE does after every listing while it has no port open) gets its
    // number back.
    int addClient()
    {
        int id = firstUserClient;
        while (clients.count (id) != 0)
            ++id;
        clients[id].name = "Client-" + std::to_string (id);
        return id;
    }

    Port* findPort (int client, int port)
    {
        auto c = clients.find (client);
        if (c == clients.end())
            return nullptr;
        auto p = c->second.ports.find (port);
        return p == c->second.ports.end() ? nullptr : &p->second;
    }

    void forget (int client, int port)
    {
        auto involves = [=] (const snd_seq_addr_t& a) { return a.client == client && (port < 0 || a.port == port); };
        subscriptions.erase (std::remove_if (subscriptions.begin(), subscriptions.end(),
                                             [&] (const Subscription& s) { return involves (s.sender) || involves (s.dest); }),
                             subscriptions.end());
    }

    void log (const char* format, ...)
    {
        if (logFile < 0)
            return;
        timespec now {};
        clock_gettime (CLOCK_MONOTONIC, &now);
        char line[160];
        const int room = (int) sizeof (line) - 1;   // for the newline
        const long long frame = frameClock != nullptr ? (long long) jack_last_frame_time (frameClock) : -1;
        int n = std::snprintf (line, (size_t) room, "%lld.%06ld %lld ", (long long) now.tv_sec, now.tv_nsec / 1000, frame);
        va_list args;
        va_start (args, format);
        n += std::vsnprintf (line + n, (size_t) (room - n), format, args);
        va_end (args);
        n = std::min (n, room - 1);
        line[n++] = '\n';
        // The audio thread sends the notes: it only appends the line to memory, and a writer
        // thread of the fake's own takes it to the file, so a disk busy with other work cannot
        // hold up the audio thread and make the notes after it late.
        std::lock_guard<PriorityInheritingMutex> l (logLock);
        pending.append (line, (size_t) n);
    }

    // The synth plays what reaches it; here that means writing it down.
    void deliverToSynth (const snd_seq_event_t& e)
    {
        switch (e.type)
        {
            case SND_SEQ_EVENT_NOTEON:
            case SND_SEQ_EVENT_NOTEOFF:
                log ("%s %d %d %d", e.type == SND_SEQ_EVENT_NOTEON ? "noteon" : "noteoff",
                     e.data.note.channel + 1, e.data.note.note, e.data.note.velocity);
                break;
            case SND_SEQ_EVENT_CONTROLLER:
                log ("controller %d %u %d", e.data.control.channel + 1, e.data.control.param, e.data.control.value);
                break;
            default:
                log ("event %d", e.type);
                break;
        }
    }

private:
    Sequencer()
    {
        clients[0] = { "System", { { 0, { "Timer", readable | writable, SND_SEQ_PORT_TYPE_SPECIFIC } },
                                   { 1, { "Announce", readable, SND_SEQ_PORT_TYPE_SPECIFIC } } } };
        clients[14] = { "Midi Through", { { 0, { "Midi Through Port-0", readable | writable,
                                                 SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SOFTWARE } } } };
        // A synth takes MIDI in and sends none out, so JUCE lists it among the outputs only.
        clients[synthClient] = { "TZ Test Synth", { { 0, { "TZ Test Synth", writable,
                                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTHESIZER
                                                              | SND_SEQ_PORT_TYPE_APPLICATION } } } };

        if (const char* path = std::getenv ("TZ_FAKE_SEQ_LOG"))
            logFile = open (path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

        if (logFile >= 0)
        {
            frameClock = jack_client_open ("tz-fake-seq-clock", JackNoStartServer, nullptr);
            pending.reserve (1 << 20);
            writing.reserve (1 << 20);
            writer = std::thread ([this]
            {
                // Every 10 ms: if the process dies, at most that much of the log is lost.
                while (! stopWriting.load())
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                    writePending();
                }
                writePending();
            });
        }
    }

    ~Sequencer()
    {
        if (writer.joinable())
        {
            stopWriting.store (true);
            writer.join();
        }
        if (frameClock != nullptr)
            jack_client_close (frameClock);
    }

    void writePending()
    {
        {
            std::lock_guard<PriorityInheritingMutex> l (logLock);
            std::swap (pending, writing);   // both keep their capacity: no allocation while sending
        }
        if (! writing.empty() && write (logFile, writing.data(), writing.size()) != (ssize_t) writing.size())
            std::perror ("fake ALSA sequencer log");
        writing.clear();
    }

    int logFile = -1;
    jack_client_t* frameClock = nullptr;
    PriorityInheritingMutex logLock;
    std::string pending, writing;
    std::atomic<bool> stopWriting { false };
    std::thread writer;
};

template <typename Info>
void copyName (Info* info, const std::string& name)
{
    std::snprintf (info->name, sizeof (info->name), "%s", name.c_str());
}
} // namespace

extern "C" {

int snd_seq_open (snd_seq_t** handle, const char*, int, int mode)
{
    auto* seq = new _snd_seq;
    if (pipe2 (seq->idlePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        delete seq;
        *handle = nullptr;
        return -errno;
    }
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    seq->client = s.addClient();
    seq->nonblocking = (mode & SND_SEQ_NONBLOCK) != 0;
    *handle = seq;
    return 0;
}

int snd_seq_close (snd_seq_t* seq)
{
    {
        auto& s = Sequencer::get();
        std::lock_guard<PriorityInheritingMutex> l (s.lock);
        s.forget (seq->client, -1);
        s.clients.erase (seq->client);
    }
    close (seq->idlePipe[0]);
    close (seq->idlePipe[1]);
    delete seq;
    return 0;
}

int snd_seq_nonblock (snd_seq_t* seq, int nonblock)
{
    seq->nonblocking = nonblock != 0;
    return 0;
}

int snd_seq_client_id (snd_seq_t* seq)
{
    return seq->client;
}

int snd_seq_set_client_name (snd_seq_t* seq, const char* name)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    s.clients[seq->client].name = name;
    return 0;
}

int snd_seq_create_simple_port (snd_seq_t* seq, const char* name, unsigned int caps, unsigned int type)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    auto& ports = s.clients[seq->client].ports;
    int id = 0;
    while (ports.count (id) != 0)
        ++id;
    ports[id] = { name, caps, type };
    return id;
}

int snd_seq_delete_simple_port (snd_seq_t* seq, int port)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    s.forget (seq->client, port);
    return s.clients[seq->client].ports.erase (port) == 1 ? 0 : -ENOENT;
}

// As the kernel does, a port of another client must allow the subscription: a sender must be
// readable by subscribers and a destination writable; a client's own ports need nothing.
static int subscribe (int caller, snd_seq_addr_t sender, snd_seq_addr_t dest)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    auto* from = s.findPort (sender.client, sender.port);
    auto* to = s.findPort (dest.client, dest.port);
    if (from == nullptr || to == nullptr)
        return -ENOENT;
    if ((sender.client != caller && (from->capability & readable) != readable)
        || (dest.client != caller && (to->capability & writable) != writable))
        return -EPERM;
    s.subscriptions.push_back ({ sender, dest });
    s.log ("connect %d:%d %d:%d", sender.client, sender.port, dest.client, dest.port);
    return 0;
}

int snd_seq_connect_to (snd_seq_t* seq, int myPort, int destClient, int destPort)
{
    return subscribe (seq->client, { (unsigned char) seq->client, (unsigned char) myPort },
                      { (unsigned char) destClient, (unsigned char) destPort });
}

int snd_seq_connect_from (snd_seq_t* seq, int myPort, int srcClient, int srcPort)
{
    return subscribe (seq->client, { (unsigned char) srcClient, (unsigned char) srcPort },
                      { (unsigned char) seq->client, (unsigned char) myPort });
}

size_t snd_seq_system_info_sizeof()     { return sizeof (_snd_seq_system_info); }
size_t snd_seq_client_info_sizeof()     { return sizeof (_snd_seq_client_info); }
size_t snd_seq_port_info_sizeof()       { return sizeof (_snd_seq_port_info); }

int snd_seq_system_info (snd_seq_t*, snd_seq_system_info_t* info)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    *info = { 32, 192, 254, 256, (int) s.clients.size(), 0 };
    return 0;
}

int snd_seq_system_info_get_cur_clients (const snd_seq_system_info_t* info)
{
    return info->curClients;
}

// As the kernel does, the search starts after the client already in the record; a zeroed record
// therefore never yields System itself.
int snd_seq_query_next_client (snd_seq_t*, snd_seq_client_info_t* info)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    auto next = s.clients.upper_bound (info->client);
    if (next == s.clients.end())
        return -ENOENT;
    info->client = next->first;
    copyName (info, next->second.name);
    info->numPorts = (int) next->second.ports.size();
    return 0;
}

int snd_seq_client_info_get_client (const snd_seq_client_info_t* info)      { return info->client; }
int snd_seq_client_info_get_num_ports (const snd_seq_client_info_t* info)   { return info->numPorts; }

void snd_seq_port_info_set_client (snd_seq_port_info_t* info, int client)  { info->client = client; }
void snd_seq_port_info_set_port (snd_seq_port_info_t* info, int port)      { info->port = port; }

int snd_seq_query_next_port (snd_seq_t*, snd_seq_port_info_t* info)
{
    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    auto c = s.clients.find (info->client);
    if (c == s.clients.end())
        return -ENOENT;
    auto next = c->second.ports.upper_bound (info->port);
    if (next == c->second.ports.end())
        return -ENOENT;
    info->port = next->first;
    copyName (info, next->second.name);
    info->capability = next->second.capability;
    info->type = next->second.type;
    return 0;
}

unsigned int snd_seq_port_info_get_capability (const snd_seq_port_info_t* info) { return info->capability; }
const char* snd_seq_port_info_get_name (const snd_seq_port_info_t* info)        { return info->name; }
int snd_seq_port_info_get_port (const snd_seq_port_info_t* info)                { return info->port; }

int snd_seq_event_output_direct (snd_seq_t* seq, snd_seq_event_t* ev)
{
    // Scheduled delivery through a queue is not emulated; JUCE sends every event direct.
    if (ev->queue != SND_SEQ_QUEUE_DIRECT || snd_seq_ev_is_variable (ev))
        return -EINVAL;

    auto& s = Sequencer::get();
    std::lock_guard<PriorityInheritingMutex> l (s.lock);
    const snd_seq_addr_t sender { (unsigned char) seq->client, ev->source.port };
    if (s.findPort (sender.client, sender.port) == nullptr)
        return -ENOENT;

    if (ev->dest.client == SND_SEQ_ADDRESS_SUBSCRIBERS)
    {
        for (const auto& sub : s.subscriptions)
            if (sub.sender.client == sender.client && sub.sender.port == sender.port && sub.dest.client == synthClient)
                s.deliverToSynth (*ev);
    }
    else
    {
        auto* to = s.findPort (ev->dest.client, ev->dest.port);
        if (to == nullptr)
            return -ENOENT;
        if ((to->capability & SND_SEQ_PORT_CAP_WRITE) == 0)
            return -EPERM;
        if (ev->dest.client == synthClient)
            s.deliverToSynth (*ev);
    }
    return (int) sizeof (snd_seq_event_t);
}

int snd_seq_poll_descriptors_count (snd_seq_t*, short)
{
    return 1;
}

int snd_seq_poll_descriptors (snd_seq_t* seq, struct pollfd* pfds, unsigned int space, short events)
{
    if (space < 1)
        return 0;
    pfds[0] = { seq->idlePipe[0], (short) (events & POLLIN), 0 };
    return 1;
}

int snd_seq_event_input (snd_seq_t* seq, snd_seq_event_t** ev)
{
    *ev = nullptr;
    if (seq->nonblocking)
        return -EAGAIN;
    pollfd idle { seq->idlePipe[0], POLLIN, 0 };
    while (poll (&idle, 1, -1) < 0 && errno == EINTR) {}
    return -EAGAIN;
}

int snd_seq_event_input_pending (snd_seq_t*, int)
{
    return 0;
}

int snd_seq_free_event (snd_seq_event_t*)
{
    return 0;
}

} // extern "C"
