#include "Processor/TzHostThreads.h"

#include <algorithm>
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

    // Message thread only.
    bool hasDeadline = false;
    juce::uint32 deadlineMs = 0;
};

namespace
{
// Milliseconds from `nowMs` to `thenMs` on the wrapping millisecond counter (negative: past).
int msUntil (juce::uint32 thenMs, juce::uint32 nowMs) noexcept
{
    return (int) (std::int32_t) (thenMs - nowMs);
}

// Message thread.
void runWork (MessageThreadWork::Shared& s)
{
    s.flagged.store (false, std::memory_order_release);

    int next = MessageThreadWork::noDeadline;
    {
        const std::lock_guard<std::mutex> guard (s.lock);
        if (s.work)
        {
            s.runningOn.store (juce::Thread::getCurrentThreadId());
            next = s.work();
            s.runningOn.store (nullptr);
        }
    }

    s.hasDeadline = next >= 0;
    s.deadlineMs = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (1, next);
}
} // namespace

// One per process: reads the flags of every instance and runs what is due, in one wake-up.
struct MessageThreadWork::Watch : juce::Timer
{
    void add (std::shared_ptr<Shared> s)
    {
        const std::lock_guard<std::mutex> guard (lock);
        members.push_back (std::move (s));
    }

    void remove (const std::shared_ptr<Shared>& s)
    {
        const std::lock_guard<std::mutex> guard (lock);
        members.erase (std::remove_if (members.begin(), members.end(),
                                       [&] (const auto& m) { return m.expired() || m.lock() == s; }),
                       members.end());
    }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounter();
        for (const auto& s : liveMembers())
            if (s->flagged.load (std::memory_order_acquire) || (s->hasDeadline && msUntil (s->deadlineMs, now) <= 0))
                runWork (*s);

        nextLookMs = juce::Time::getMillisecondCounter() + (juce::uint32) watchIntervalMs;
        reschedule (true);
    }

    // Message thread: wakes up again at the soonest deadline, and at the latest for the next look
    // at the flags while any instance lives. `afterCall`: the timer has just fired.
    void reschedule (bool afterCall = false)
    {
        const auto now = juce::Time::getMillisecondCounter();
        const auto live = liveMembers();
        if (live.empty())
        {
            stopTimer();
            return;
        }

        if (! isTimerRunning() && ! afterCall)
            nextLookMs = now + (juce::uint32) watchIntervalMs;

        auto target = nextLookMs;
        for (const auto& s : live)
            if (s->hasDeadline && msUntil (s->deadlineMs, target) < 0)
                target = s->deadlineMs;

        if (afterCall || ! isTimerRunning() || msUntil (target, wakeAtMs) < 0)
        {
            startTimer (juce::jmax (1, msUntil (target, now)));
            wakeAtMs = target;
        }
    }

    std::vector<std::shared_ptr<Shared>> liveMembers()
    {
        std::vector<std::shared_ptr<Shared>> live;
        const std::lock_guard<std::mutex> guard (lock);
        for (const auto& m : members)
            if (auto s = m.lock())
                live.push_back (std::move (s));
        return live;
    }

    std::mutex lock;
    std::vector<std::weak_ptr<Shared>> members;
    juce::uint32 nextLookMs = 0, wakeAtMs = 0;    // message thread
};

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

struct MessageThreadWork::Poster : juce::AsyncUpdater
{
    Poster (std::shared_ptr<Shared> s, std::shared_ptr<Watch> w) : shared (std::move (s)), watch (std::move (w)) {}

    void handleAsyncUpdate() override
    {
        runWork (*shared);
        watch->reschedule();
    }

    std::shared_ptr<Shared> shared;
    std::shared_ptr<Watch> watch;
};

MessageThreadWork::MessageThreadWork (std::function<int()> work)
    : shared (std::make_shared<Shared>())
{
    shared->work = std::move (work);
    watch = processWatch();
    watch->add (shared);
    poster = std::make_shared<Poster> (shared, watch);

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
    watch->remove (shared);

    {
        // Waits for a run in progress; one that starts later finds nothing to do.
        const std::lock_guard<std::mutex> guard (shared->lock);
        shared->work = nullptr;
    }

    // A message or a timer call may be about to reach the poster or the watch (JUCE has released
    // its locks but not yet called them), so they go away on the message thread, after it.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        poster.reset();
        watch.reset();
    }
    else
    {
        juce::MessageManager::callAsync ([p = std::move (poster), w = std::move (watch)] {});
    }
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
