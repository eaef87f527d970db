#pragma once

#include <string>

// Catches what the audio thread must never do: take memory from the heap, give it back, or wait
// on a mutex. The binary replaces the global allocator (operator new/delete and the C allocation
// functions) and pthread_mutex_lock; each replacement reports itself when the calling thread is
// armed and then does the real work, so a trapped call is recorded, never lost or crashed on.
//
// Under a sanitizer the sanitizer owns those functions; the trap is then compiled out and
// isAvailable() says so (the scenarios still run, as concurrency workloads).
namespace tzrt
{
enum class Trap
{
    nothing,
    allocations,          // heap calls only
    allocationsAndPlainLocks, // heap calls and non-recursive mutexes (std::mutex, as JUCE's
                          // message-thread check takes); JUCE's CriticalSections are recursive
    allocationsAndLocks   // heap calls and pthread_mutex_lock
};

bool isAvailable();

// Arms the calling thread only; other threads keep allocating and locking freely.
void arm (Trap what);
void disarm();

struct ScopedArm
{
    explicit ScopedArm (Trap what)  { arm (what); }
    ~ScopedArm()                    { disarm(); }
};

// Trapped calls since the last reset, on any thread.
int trappedCount();

// The first trapped call: what it was and the call stack that made it.
std::string firstTrappedReport();

void reset();
} // namespace tzrt
