#include "Processor/TzHostThreads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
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

// One per process, on a thread of its own: it reads the flags of every instance and posts the
// work of those that have some or whose deadline came, so the message thread wakes only for
// work. A juce::Timer would do the same at twice the wake-ups (JUCE's timer thread posts a
// message for every call and waits for it).
struct MessageThreadWork::Watch
{
    struct Member
    {
        Shared* shared;
        Poster* poster;
        bool hasDeadline;
        std::chrono::steady_clock::time_point deadline;
    };

    Watch() : thread ([this] { run(); }) {}

    ~Watch()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }

    void add (Shared* s, Poster* p)
    {
        const std::lock_guard<std::mutex> guard (lock);
        members.push_back ({ s, p, false, {} });
    }

    // After this returns the watch neither reaches `s` nor its poster.
    void remove (const Shared* s)
    {
        const std::lock_guard<std::mutex> guard (lock);
        members.erase (std::remove_if (members.begin(), members.end(), [s] (const Member& m) { return m.shared == s; }),
                       members.end());
    }

    // Message thread, after a run: when the work wants to run again.
    void setDeadline (const Shared* s, int ms)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            for (auto& m : members)
                if (m.shared == s)
                {
                    m.hasDeadline = ms >= 0;
                    m.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (1, ms));
                }
        }
        wake.notify_all();
    }

    void run()
    {
        std::unique_lock<std::mutex> guard (lock);
        while (! quit)
        {
            const auto now = std::chrono::steady_clock::now();
            auto next = now + std::chrono::milliseconds (watchIntervalMs);
            for (auto& m : members)
            {
                if (m.shared->flagged.load (std::memory_order_acquire) || (m.hasDeadline && m.deadline <= now))
                {
                    // The run reports the next deadline; until then this one is spent.
                    m.hasDeadline = false;
                    m.poster->triggerAsyncUpdate();
                }
                else if (m.hasDeadline)
                {
                    next = std::min (next, m.deadline);
                }
            }
            wake.wait_until (guard, next);
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::vector<Member> members;
    bool quit = false;
    std::thread thread;     // last: it starts once the rest is built
};

void MessageThreadWork::Poster::handleAsyncUpdate()
{
    watch->setDeadline (shared.get(), runWork (*shared));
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
    shared->flagged.store (true, std::memory_order_release);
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
