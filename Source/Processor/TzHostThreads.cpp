#include "Processor/TzHostThreads.h"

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
struct MessageThreadTicker::Ticker : juce::Timer
{
    explicit Ticker (std::shared_ptr<Shared> s) : shared (std::move (s)) {}

    void timerCallback() override
    {
        // The ticker itself is only ever deleted on the message thread, so reading `shared` here
        // is safe; what `work` reaches is guarded by the lock the destructor takes.
        const auto keep = shared;
        const std::lock_guard<std::mutex> guard (keep->lock);
        if (keep->work)
            keep->work();
    }

    std::shared_ptr<Shared> shared;
};

MessageThreadTicker::MessageThreadTicker (std::function<void()> work, int intervalMs)
    : shared (std::make_shared<Shared>())
{
    shared->work = std::move (work);
    ticker = std::make_shared<Ticker> (shared);
    ticker->startTimer (intervalMs);
}

MessageThreadTicker::~MessageThreadTicker()
{
    ticker->stopTimer();

    {
        // Waits for a callback that is running; one that starts later finds nothing to do.
        const std::lock_guard<std::mutex> guard (shared->lock);
        shared->work = nullptr;
    }

    // A callback may be about to start (JUCE has released its timer lock but not yet called
    // it), so the timer object itself goes away on the message thread, after any such call.
    if (juce::MessageManager::existsAndIsCurrentThread())
        ticker.reset();
    else
        juce::MessageManager::callAsync ([last = std::move (ticker)] {});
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
