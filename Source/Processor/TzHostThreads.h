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

// Carries out on the message thread what other threads hand over, when there is something: no
// thread wakes while nothing is pending. Work from a thread that may block is posted (an
// asynchronous message). The audio thread, which may neither lock nor post a message, raises a
// flag and wakes one watch per process (a thread of its own, asleep on a semaphore, which takes
// the audio thread no lock and no memory); the watch reads the flags of every instance and posts
// the work of those that raised one. `work` returns how soon it wants to run again at the latest
// (a pending undo grouping), or `noDeadline`; the watch also wakes at the soonest deadline.
//
// Like the processor, it can be destroyed on any thread: once the destructor has returned, `work`
// is neither running nor will it run again.
class MessageThreadWork
{
public:
    static constexpr int noDeadline = -1;

    explicit MessageThreadWork (std::function<int()> work);
    ~MessageThreadWork();

    // Any thread that may block: the work runs soon.
    void post();
    // Audio thread: an atomic flag and, the first time, a semaphore post; the work runs soon.
    void flag() noexcept;

    struct Shared;
    struct Watch;

private:
    struct Poster;

    std::shared_ptr<Shared> shared;
    std::shared_ptr<Poster> poster;
    std::shared_ptr<Watch> watch;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadWork)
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
