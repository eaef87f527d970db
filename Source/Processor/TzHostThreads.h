#pragma once

#include <juce_events/juce_events.h>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// What the processor needs to know about the threads a host uses. Hosts construct, restore,
// automate and delete the processor on whatever thread they like (JUCE's LV2 client does all of
// it on the host's thread without the message manager lock; its Linux VST2 wrapper restores state
// there), and some run one plug-in from several audio threads in turn.
namespace tzthreads
{
// The threads that have run processBlock. Remembering them costs no lock and no heap, so a
// parameter change can ask "am I on an audio thread?" where asking JUCE whether it is on the
// message thread would take a mutex (JUCE 7.0.5).
class AudioThreads
{
public:
    // Audio thread: remembers the calling thread (once; afterwards a few atomic loads).
    void noteCurrentThread() noexcept;
    bool isCurrentThread() const noexcept;

private:
    static constexpr int capacity = 16;
    std::array<std::atomic<juce::Thread::ThreadID>, capacity> ids {};
    std::atomic<int> used { 0 };
};

// Runs `work` on the message thread every `intervalMs`. Unlike a juce::Timer owned by the
// processor, it can be destroyed on any thread: once the destructor has returned, `work` is
// neither running nor will it run again (JUCE 7's stopTimer from another thread does not wait
// for a callback that is running, and a MultiTimer callback reaches into its owner).
class MessageThreadTicker
{
public:
    MessageThreadTicker (std::function<void()> work, int intervalMs);
    ~MessageThreadTicker();

private:
    struct Shared
    {
        std::mutex lock;
        std::function<void()> work;
    };

    struct Ticker;

    std::shared_ptr<Shared> shared;
    std::shared_ptr<Ticker> ticker;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadTicker)
};

// Holds the message thread still (parked in a message of its own) for as long as it lives, when
// it is created on another thread: JUCE's own timers on the processor (the parameter tree's) must
// not run while the processor is built or taken apart there. A message thread that does not
// answer within `timeoutMs` is not dispatching anything, timers included, and is not waited for.
class MessageThreadPause
{
public:
    explicit MessageThreadPause (int timeoutMs = 1000);
    ~MessageThreadPause();

private:
    struct Gate
    {
        juce::WaitableEvent parked, released;
    };

    std::shared_ptr<Gate> gate;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPause)
};
} // namespace tzthreads
