#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <cerrno>
 #include <ctime>
 #include <semaphore.h>
#endif

#include "Processor/TzHostThreads.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace tzthreads
{
void AudioThreads::noteCurrentThread() noexcept
{
    if (isCurrentThread())
        return;

    // A slot is taken once per new audio thread; a host with more audio threads than slots has
    // its further ones treated like any other thread.
    int slot = used.load (std::memory_order_relaxed);
    while (slot < capacity)
    {
        if (used.compare_exchange_weak (slot, slot + 1, std::memory_order_acq_rel))
        {
            ids[(size_t) slot].store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
            return;
        }
    }
}

bool AudioThreads::isCurrentThread() const noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();
    const int n = used.load (std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (ids[(size_t) i].load (std::memory_order_acquire) == self)
            return true;
    return false;
}

//==============================================================================================
struct MessageThreadWork::Shared
{
    std::mutex lock;                   // held while `work` runs, and while it is taken away
    std::function<int()> work;
    std::atomic<bool> flagged { false };
    std::atomic<juce::Thread::ThreadID> runningOn { nullptr };
};

namespace
{
// Message thread: runs the work; returns how soon it wants to run again (noDeadline: only when
// handed something).
int runWork (MessageThreadWork::Shared& s)
{
    s.flagged.store (false, std::memory_order_release);

    const std::lock_guard<std::mutex> guard (s.lock);
    if (! s.work)
        return MessageThreadWork::noDeadline;

    s.runningOn.store (juce::Thread::getCurrentThreadId());
    const int next = s.work();
    s.runningOn.store (nullptr);
    return next;
}
} // namespace

struct MessageThreadWork::Poster : juce::AsyncUpdater
{
    Poster (std::shared_ptr<Shared> s, std::shared_ptr<Watch> w) : shared (std::move (s)), watch (std::move (w)) {}

    void handleAsyncUpdate() override;

    std::shared_ptr<Shared> shared;
    std::shared_ptr<Watch> watch;
};

// Wakes the watch. post() may be called on the audio thread: it takes no lock and no memory
// (a semaphore post is an atomic increment, with a kernel wake only when the watch is asleep).
class WatchSignal
{
public:
    WatchSignal();
    ~WatchSignal();
    void post() noexcept;
    void wait() noexcept;
    void waitFor (int ms) noexcept;

private:
   #ifdef _WIN32
    HANDLE event;
   #else
    void drain() noexcept;
    sem_t semaphore;
   #endif

    JUCE_DECLARE_NON_COPYABLE (WatchSignal)
};

#ifdef _WIN32
WatchSignal::WatchSignal() : event (CreateEventW (nullptr, FALSE, FALSE, nullptr)) {}
WatchSignal::~WatchSignal()                  { CloseHandle (event); }
void WatchSignal::post() noexcept            { SetEvent (event); }
void WatchSignal::wait() noexcept            { WaitForSingleObject (event, INFINITE); }
void WatchSignal::waitFor (int ms) noexcept  { WaitForSingleObject (event, (DWORD) juce::jmax (0, ms)); }
#else
WatchSignal::WatchSignal()                   { sem_init (&semaphore, 0, 0); }
WatchSignal::~WatchSignal()                  { sem_destroy (&semaphore); }
void WatchSignal::post() noexcept            { sem_post (&semaphore); }

void WatchSignal::wait() noexcept
{
    while (sem_wait (&semaphore) != 0 && errno == EINTR) {}
    drain();
}

void WatchSignal::waitFor (int ms) noexcept
{
    timespec until {};
    clock_gettime (CLOCK_REALTIME, &until);
    const auto ns = (long long) until.tv_nsec + (long long) juce::jmax (0, ms) * 1000000LL;
    until.tv_sec += (time_t) (ns / 1000000000LL);
    until.tv_nsec = (long) (ns % 1000000000LL);
    while (sem_timedwait (&semaphore, &until) != 0 && errno == EINTR) {}
    drain();
}

// Several posts before one wake are one wake.
void WatchSignal::drain() noexcept
{
    while (sem_trywait (&semaphore) == 0) {}
}
#endif

// One per process, on a thread of its own that sleeps until it is signalled or a deadline comes:
// it reads the flags of every instance and posts the work of those that have some or whose
// deadline came, so neither it nor the message thread wakes while nothing is pending.
struct MessageThreadWork::Watch
{
    static constexpr int minPostGapMs = 2;

    struct Member
    {
        Shared* shared;
        Poster* poster;
        bool hasDeadline;
        std::chrono::steady_clock::time_point deadline;
        bool inFlight;                                   // posted, not yet run
        std::chrono::steady_clock::time_point readyAt;   // no post before this
    };

    Watch() : thread ([this] { run(); }) {}

    ~Watch()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            quit = true;
        }
        signal.post();
        thread.join();
    }

    void add (Shared* s, Poster* p)
    {
        const std::lock_guard<std::mutex> guard (lock);
        members.push_back ({ s, p, false, {}, false, {} });
    }

    // After this returns the watch neither reaches `s` nor its poster.
    void remove (const Shared* s)
    {
        const std::lock_guard<std::mutex> guard (lock);
        members.erase (std::remove_if (members.begin(), members.end(), [s] (const Member& m) { return m.shared == s; }),
                       members.end());
    }

    // Message thread, after a run: when the work wants to run again. Flags raised meanwhile are
    // looked at again, but only after a pause that leaves the message thread its own turn, so an
    // audio thread that hands something over in every block cannot keep its queue full.
    void runFinished (const Shared* s, int ms)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            const auto now = std::chrono::steady_clock::now();
            for (auto& m : members)
                if (m.shared == s)
                {
                    m.hasDeadline = ms >= 0;
                    m.deadline = now + std::chrono::milliseconds (juce::jmax (1, ms));
                    m.inFlight = false;
                    m.readyAt = now + std::chrono::milliseconds (minPostGapMs);
                }
        }

        // A flag raised during the run found the work in flight: the watch looks at it now.
        if (ms >= 0 || s->flagged.load (std::memory_order_acquire))
            signal.post();
    }

    void run()
    {
        for (;;)
        {
            std::optional<std::chrono::steady_clock::time_point> next;
            {
                const std::lock_guard<std::mutex> guard (lock);
                if (quit)
                    return;

                const auto now = std::chrono::steady_clock::now();
                const auto soonest = [&next] (auto t) { if (! next || t < *next) next = t; };
                for (auto& m : members)
                {
                    if (m.inFlight)
                        continue;

                    const bool due = m.shared->flagged.load (std::memory_order_acquire) || (m.hasDeadline && m.deadline <= now);
                    if (due && m.readyAt > now)
                    {
                        soonest (m.readyAt);
                    }
                    else if (due)
                    {
                        // The run reports the next deadline; until then this one is spent.
                        m.hasDeadline = false;
                        m.inFlight = true;
                        m.poster->triggerAsyncUpdate();
                    }
                    else if (m.hasDeadline)
                    {
                        soonest (m.deadline);
                    }
                }
            }

            if (next)
                signal.waitFor ((int) std::chrono::ceil<std::chrono::milliseconds> (*next - std::chrono::steady_clock::now()).count());
            else
                signal.wait();
        }
    }

    WatchSignal signal;
    std::mutex lock;
    std::vector<Member> members;
    bool quit = false;
    std::thread thread;     // last: it starts once the rest is built
};

void MessageThreadWork::Poster::handleAsyncUpdate()
{
    watch->runFinished (shared.get(), runWork (*shared));
}

namespace
{
std::shared_ptr<MessageThreadWork::Watch> processWatch()
{
    static std::mutex lock;
    static std::weak_ptr<MessageThreadWork::Watch> current;

    const std::lock_guard<std::mutex> guard (lock);
    auto watch = current.lock();
    if (watch == nullptr)
    {
        watch = std::make_shared<MessageThreadWork::Watch>();
        current = watch;
    }
    return watch;
}
} // namespace

MessageThreadWork::MessageThreadWork (std::function<int()> work)
    : shared (std::make_shared<Shared>())
{
    shared->work = std::move (work);
    watch = processWatch();
    poster = std::make_shared<Poster> (shared, watch);
    watch->add (shared.get(), poster.get());

    // The first run learns the message thread and starts the watch.
    post();
}

void MessageThreadWork::post()
{
    // The work itself decides when it runs next: nothing to post from inside it.
    if (shared->runningOn.load() == juce::Thread::getCurrentThreadId())
        return;

    poster->triggerAsyncUpdate();
}

void MessageThreadWork::flag() noexcept
{
    // Only the first flag wakes the watch; it clears the flag as it hands the work over.
    if (! shared->flagged.exchange (true, std::memory_order_acq_rel))
        watch->signal.post();
}

MessageThreadWork::~MessageThreadWork()
{
    watch->remove (shared.get());

    {
        // Waits for a run in progress; one that starts later finds nothing to do.
        const std::lock_guard<std::mutex> guard (shared->lock);
        shared->work = nullptr;
    }

    // A posted message may be about to reach the poster (JUCE has released its locks but not yet
    // called it), so the poster goes away on the message thread, after it. The poster holds the
    // watch, whose thread ends with the last instance.
    watch.reset();
    if (juce::MessageManager::existsAndIsCurrentThread())
        poster.reset();
    else
        juce::MessageManager::callAsync ([p = std::move (poster)] {});
}

//==============================================================================================
MessageThreadPause::MessageThreadPause (int timeoutMs)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;

    gate = std::make_shared<Gate>();
    if (! juce::MessageManager::callAsync ([g = gate] { g->parked.signal(); g->released.wait (-1); }))
    {
        gate.reset();
        return;
    }

    gate->parked.wait (timeoutMs);
}

MessageThreadPause::~MessageThreadPause()
{
    if (gate != nullptr)
        gate->released.signal();
}
} // namespace tzthreads
