/*
 * Replaces the C allocation functions, every form of operator new and delete, and
 * pthread_mutex_lock. Each replacement first calls noteCall, which compares the calling thread's
 * armed level with the call's level and counts the call as trapped when the level is reached. The
 * first trap since reset also stores a raw backtrace and a header line. Each replacement then does
 * the real work through glibc's internal allocator or the next pthread_mutex_lock.
 * firstTrappedReport names the stored frames afterwards, and under a sanitizer every entry point
 * becomes a stub.
 */
#include "AudioThreadTrap.h"

#if defined(__has_feature)
 #if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
  #define TZ_RT_UNDER_SANITIZER 1
 #endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
 #define TZ_RT_UNDER_SANITIZER 1
#endif

#if TZ_RT_UNDER_SANITIZER

namespace tzrt
{
// Sanitizer build: isAvailable() reports false, so callers can tell that a zero count means
// nothing was watched.
bool isAvailable()                { return false; }
void arm (Trap)                   {}
void disarm()                     {}
int trappedCount()                { return 0; }
std::string firstTrappedReport()  { return {}; }
void reset()                      {}
} // namespace tzrt

#else

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <pthread.h>

// glibc's own allocator under its internal names: the replacements below forward to these, so
// every block, whoever allocated it, lives in the one glibc heap.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);
}

namespace
{
// A plain int needs no thread-local constructor, so reading it inside malloc is always safe.
thread_local int armedLevel = 0;

// Levels are ordered so that noteCall's single comparison makes each Trap include the lower ones;
// armed at 2, a malloc (1) and a non-recursive lock (2) trap, while a recursive lock (3) passes.
constexpr int allocationLevel = 1;
constexpr int plainLockLevel = 2;
constexpr int lockLevel = 3;

// Counts traps from all threads; the report buffers below are written only by the thread whose
// increment found zero.
std::atomic<int> trapped { 0 };
std::atomic<bool> reportReady { false };
constexpr int maxFrames = 48;
void* reportFrames[maxFrames];
int reportDepth = 0;
char reportHeader[160];

// Kept raw here; firstTrappedReport() names the frames later, away from the audio thread.
__attribute__ ((noinline)) void writeReport (const char* what, size_t bytes)
{
    reportDepth = backtrace (reportFrames, maxFrames);
    std::snprintf (reportHeader, sizeof (reportHeader), "audio thread called %s (%zu bytes) from:\n", what, bytes);
    // The release store publishes the frames and header to the acquire load in firstTrappedReport.
    reportReady.store (true, std::memory_order_release);
}

// The plug-in's code is built with hidden symbols and without debug information, so the dynamic
// symbol table cannot name it; addr2line reads the full symbol table of the file instead.
std::string nameFrames (void* const* frames, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
    {
        Dl_info info {};
        std::string name;
        if (dladdr (frames[i], &info) != 0 && info.dli_fname != nullptr)
        {
            // A return address points after its call; one byte back lies inside the call.
            const auto offset = (std::uintptr_t) frames[i] - (std::uintptr_t) info.dli_fbase - 1;
            char command[1200];
            // With -f, addr2line prints the function name on its first output line, and only that
            // line is read; -C demangles it.
            std::snprintf (command, sizeof (command), "addr2line -f -C -e '%s' 0x%lx 2>/dev/null",
                           info.dli_fname, (unsigned long) offset);
            if (FILE* pipe = popen (command, "r"))
            {
                char line[1024];
                if (std::fgets (line, sizeof (line), pipe) != nullptr && std::strncmp (line, "??", 2) != 0)
                    name.assign (line, std::strcspn (line, "\n"));
                pclose (pipe);
            }
            // Fallback to the nearest dynamic symbol found by dladdr; if demangling fails, the raw
            // symbol name is kept.
            if (name.empty() && info.dli_sname != nullptr)
            {
                int status = -1;
                char* demangled = abi::__cxa_demangle (info.dli_sname, nullptr, nullptr, &status);
                name = demangled != nullptr ? demangled : info.dli_sname;
                std::free (demangled);
            }
            // Last resort: the object file plus the decimal offset, so a frame can still be
            // located by hand.
            if (name.empty())
                name = std::string (info.dli_fname) + " +" + std::to_string (offset);
        }
        text += "    " + (name.empty() ? std::string ("?") : name) + "\n";
    }
    return text;
}

// Called first by every replaced function.
__attribute__ ((noinline)) void noteCall (int level, const char* what, size_t bytes)
{
    // An unarmed thread has level 0, which is below every call level, so its calls return here at
    // once.
    if (armedLevel < level)
        return;

    // The thread stays disarmed while the report is taken, so nothing in it can trap again.
    const int wasArmed = armedLevel;
    // While the report is taken, backtrace and snprintf may allocate or lock; with level 0 those
    // calls return early instead of counting.
    armedLevel = 0;

    // Only the first trap, on whichever thread, writes the report; later traps only raise the
    // count.
    if (trapped.fetch_add (1) == 0)
        writeReport (what, bytes);

    armedLevel = wasArmed;
}

using LockFunction = int (*) (pthread_mutex_t*);
std::atomic<LockFunction> realMutexLock { nullptr };

LockFunction mutexLock()
{
    auto f = realMutexLock.load (std::memory_order_acquire);
    if (f == nullptr)
    {
        // RTLD_NEXT skips this binary's own pthread_mutex_lock and finds the next definition, so
        // the lock call does not recurse into itself.
        f = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        realMutexLock.store (f, std::memory_order_release);
    }
    return f;
}

// backtrace() loads the unwinder on first use, which allocates and locks; do that once up front
// rather than in the middle of a report.
struct WarmUp
{
    // Runs during static initialisation, before any thread can be armed.
    WarmUp()
    {
        (void) mutexLock();
        void* frames[4];
        (void) backtrace (frames, 4);
    }
} warmUp;

void* allocate (size_t bytes)
{
    noteCall (allocationLevel, "operator new", bytes);
    // A zero-byte request takes one byte so that new still returns a unique non-null pointer;
    // failure throws instead of returning null.
    if (void* p = __libc_malloc (bytes == 0 ? 1 : bytes))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t bytes, std::align_val_t alignment)
{
    noteCall (allocationLevel, "operator new (aligned)", bytes);
    if (void* p = __libc_memalign ((size_t) alignment, bytes == 0 ? 1 : bytes))
        return p;
    throw std::bad_alloc();
}

void release (void* p)
{
    // Deleting null is not reported, the same as free(nullptr) below.
    if (p == nullptr)
        return;
    noteCall (allocationLevel, "operator delete", 0);
    __libc_free (p);
}
} // namespace

namespace tzrt
{
bool isAvailable()                { return true; }
void arm (Trap what)
{
    // Trap::nothing maps to 0, which traps nothing.
    armedLevel = what == Trap::allocationsAndLocks        ? lockLevel
               : what == Trap::allocationsAndPlainLocks   ? plainLockLevel
               : what == Trap::allocations                ? allocationLevel
                                                          : 0;
}
void disarm()                     { armedLevel = 0; }
int trappedCount()                { return trapped.load(); }

std::string firstTrappedReport()
{
    if (! reportReady.load (std::memory_order_acquire))
        return {};

    // Frames 0 and 1 are the trap itself; the replaced function comes next.
    return reportHeader + nameFrames (reportFrames + 2, reportDepth - 2);
}

void reset()
{
    // Clearing the flag first hides the old report before the count restarts.
    reportReady.store (false);
    trapped.store (0);
}
} // namespace tzrt

//==============================================================================
extern "C"
{
void* malloc (size_t bytes)
{
    noteCall (allocationLevel, "malloc", bytes);
    return __libc_malloc (bytes);
}

void* calloc (size_t count, size_t size)
{
    // The product of count and size is reported as the byte count.
    noteCall (allocationLevel, "calloc", count * size);
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t bytes)
{
    noteCall (allocationLevel, "realloc", bytes);
    return __libc_realloc (p, bytes);
}

void free (void* p)
{
    // free(nullptr) is not counted but is still forwarded.
    if (p != nullptr)
        noteCall (allocationLevel, "free", 0);
    __libc_free (p);
}

void* memalign (size_t alignment, size_t bytes)
{
    noteCall (allocationLevel, "memalign", bytes);
    return __libc_memalign (alignment, bytes);
}

void* aligned_alloc (size_t alignment, size_t bytes)
{
    noteCall (allocationLevel, "aligned_alloc", bytes);
    return __libc_memalign (alignment, bytes);
}

int posix_memalign (void** result, size_t alignment, size_t bytes)
{
    noteCall (allocationLevel, "posix_memalign", bytes);
    void* p = __libc_memalign (alignment, bytes);
    // On failure ENOMEM is returned and *result is left untouched.
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // The low two bits of glibc's mutex kind hold its type; recursive mutexes are noted at
    // lockLevel, so allocationsAndPlainLocks lets them through.
    const bool recursive = (mutex->__data.__kind & 3) == PTHREAD_MUTEX_RECURSIVE_NP;
    noteCall (recursive ? lockLevel : plainLockLevel, "pthread_mutex_lock", 0);
    // Locks through the resolved function after the note, so a trapped lock still blocks and
    // succeeds as usual.
    return mutexLock() (mutex);
}
}

void* operator new (size_t bytes)                                       { return allocate (bytes); }
void* operator new[] (size_t bytes)                                     { return allocate (bytes); }
// The nothrow forms return null on failure instead of throwing, and they still round zero bytes up
// to one.
void* operator new (size_t bytes, const std::nothrow_t&) noexcept       { noteCall (allocationLevel, "operator new", bytes); return __libc_malloc (bytes == 0 ? 1 : bytes); }
void* operator new[] (size_t bytes, const std::nothrow_t&) noexcept     { noteCall (allocationLevel, "operator new[]", bytes); return __libc_malloc (bytes == 0 ? 1 : bytes); }
void* operator new (size_t bytes, std::align_val_t a)                   { return allocateAligned (bytes, a); }
void* operator new[] (size_t bytes, std::align_val_t a)                 { return allocateAligned (bytes, a); }
void* operator new (size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteCall (allocationLevel, "operator new (aligned)", bytes);
    return __libc_memalign ((size_t) a, bytes == 0 ? 1 : bytes);
}
void* operator new[] (size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteCall (allocationLevel, "operator new[] (aligned)", bytes);
    return __libc_memalign ((size_t) a, bytes == 0 ? 1 : bytes);
}

// Every delete form ignores size and alignment and goes to __libc_free, which also frees memalign
// blocks.
void operator delete (void* p) noexcept                                         { release (p); }
void operator delete[] (void* p) noexcept                                       { release (p); }
void operator delete (void* p, size_t) noexcept                                 { release (p); }
void operator delete[] (void* p, size_t) noexcept                               { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept                  { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept                { release (p); }
void operator delete (void* p, std::align_val_t) noexcept                       { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                     { release (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept               { release (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept             { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept   { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

#endif
