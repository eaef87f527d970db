// tz_idle_cost: what a plug-in costs a process while there is little or nothing to do, in
// wake-ups per second (voluntary context switches of every thread but the host's audio thread)
// and CPU (percent of one core, every thread, the plug-in's processing included). It prints
// figures and judges nothing: benchmarks/idle-cost.sh puts them in a table beside the empty
// plug-in's.
//
//   tz_idle_cost vst2 <plug-in .so> <instances> <idle|stopped|playing> <seconds>
//       Loads the VST2 binary as a host does (open, sample rate, block size, resume) and, unless
//       idle, calls processReplacing on every instance from one host audio thread at the pace of
//       512-sample blocks at 48 kHz, with the transport stopped or playing at 120 BPM.
//   tz_idle_cost pid <process id> <seconds>
//       The same two figures for a running process (the Standalone), from /proc.
//
// Prints one line: "<wake-ups per second> <CPU percent> <wake-ups per second> <CPU percent>", the
// last two outside JUCE's 1 ms message poll (see busiestThreadSince; the Standalone has none).

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double tempo = 120.0;

VstTimeInfo timeInfo {};

VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:    return kVstVersion;
        case audioMasterGetTime:    return (VstIntPtr) &timeInfo;
        default:                    return 0;
    }
}

double cpuSecondsOf (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

long voluntarySwitches (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    return usage.ru_nvcsw;
}

struct Figures
{
    double wakeUpsPerSecond = 0.0, cpuPercent = 0.0;
    double outsidePollPerSecond = 0.0, cpuOutsidePollPercent = 0.0;
};

void print (const Figures& f)
{
    // The figures outside the poll are differences of two counts read a moment apart, so a quiet
    // process can come out a hair below zero; none is really negative.
    const auto atLeastZero = [] (double v) { return std::max (0.0, v); };
    std::printf ("%.0f %.2f %.0f %.2f\n", f.wakeUpsPerSecond, f.cpuPercent, atLeastZero (f.outsidePollPerSecond),
                 atLeastZero (f.cpuOutsidePollPercent));
}

// Seconds a thread has spent on a CPU.
double cpuSecondsOfTask (const std::filesystem::path& task)
{
    std::ifstream schedstat (task / "schedstat");
    double onCpuNs = 0.0;
    schedstat >> onCpuNs;
    return onCpuNs * 1.0e-9;
}

long voluntarySwitchesOfTask (const std::filesystem::path& task)
{
    std::ifstream status (task / "status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
            return std::atol (line.c_str() + std::strlen ("voluntary_ctxt_switches:"));
    return 0;
}

// JUCE's VST2 wrapper on Linux runs the message loop on a thread of its own that, while no
// editor is open, looks for messages every millisecond (a sleep of 1 ms between looks): about a
// thousand wake-ups a second in every process, whatever the plug-in does, and more or fewer as
// the machine is loaded. Work of the plug-in on that thread rides on those wake-ups; the timer
// thread and every other thread show what the plug-in adds. That thread is found as the one that
// woke most often while the process settled (no other comes near a thousand a second).
std::map<std::string, long> switchesPerThread()
{
    std::map<std::string, long> switches;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
        switches[task.path().string()] = voluntarySwitchesOfTask (task.path());
    return switches;
}

std::filesystem::path busiestThreadSince (const std::map<std::string, long>& before)
{
    std::string busiest;
    long most = -1;
    for (const auto& [task, now] : switchesPerThread())
    {
        const auto earlier = before.find (task);
        const long woke = now - (earlier != before.end() ? earlier->second : 0);
        if (woke > most)
        {
            most = woke;
            busiest = task;
        }
    }
    return busiest;
}

//==============================================================================
int measureVst2 (const char* path, int instances, const std::string& mode, double seconds)
{
    void* library = dlopen (path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", path, dlerror());
        return 1;
    }

    using Entry = AEffect* (*) (audioMasterCallback);
    auto entry = reinterpret_cast<Entry> (dlsym (library, "VSTPluginMain"));
    if (entry == nullptr)
        entry = reinterpret_cast<Entry> (dlsym (library, "main"));
    if (entry == nullptr)
    {
        std::fprintf (stderr, "%s has no VST2 entry point\n", path);
        return 1;
    }

    std::vector<AEffect*> effects;
    for (int i = 0; i < instances; ++i)
    {
        auto* e = entry (hostCallback);
        if (e == nullptr)
        {
            std::fprintf (stderr, "%s made no instance\n", path);
            return 1;
        }
        e->dispatcher (e, effOpen, 0, 0, nullptr, 0.0f);
        e->dispatcher (e, effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        e->dispatcher (e, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
        e->dispatcher (e, effMainsChanged, 0, 1, nullptr, 0.0f);
        effects.push_back (e);
    }

    const auto threadsBeforeSettling = switchesPerThread();
    const bool processing = mode != "idle";
    const bool playing = mode == "playing";
    std::atomic<bool> stop { false };
    std::atomic<long> audioThreadSwitchesAtStart { -1 }, audioThreadSwitchesAtEnd { -1 };
    std::atomic<bool> measuring { false };

    // The host's audio thread: its own sleeps between blocks are the host's wake-ups, not the
    // plug-in's, so it counts them itself and they are taken out.
    std::thread audio;
    if (processing)
    {
        audio = std::thread ([&]
        {
            std::vector<float> left (blockSize), right (blockSize);
            float* outputs[] = { left.data(), right.data() };
            float* inputs[] = { nullptr, nullptr };
            const auto period = std::chrono::duration<double> (blockSize / sampleRate);
            auto next = std::chrono::steady_clock::now();
            double samplePos = 0.0;
            bool wasMeasuring = false;

            while (! stop.load())
            {
                if (measuring.load() != wasMeasuring)
                {
                    wasMeasuring = ! wasMeasuring;
                    (wasMeasuring ? audioThreadSwitchesAtStart : audioThreadSwitchesAtEnd).store (voluntarySwitches (RUSAGE_THREAD));
                }

                timeInfo = {};
                timeInfo.samplePos = samplePos;
                timeInfo.sampleRate = sampleRate;
                timeInfo.tempo = tempo;
                timeInfo.ppqPos = samplePos / sampleRate * tempo / 60.0;
                timeInfo.flags = kVstPpqPosValid | kVstTempoValid | (playing ? kVstTransportPlaying : 0);

                for (auto* e : effects)
                    e->processReplacing (e, inputs, outputs, blockSize);

                if (playing)
                    samplePos += blockSize;

                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
                std::this_thread::sleep_until (next);
            }
        });
    }

    // Whatever starting up set going settles first.
    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
    const auto pollThread = busiestThreadSince (threadsBeforeSettling);

    const auto waitForAudioThread = [&] (std::atomic<long>& mark)
    {
        while (processing && mark.load() < 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };

    measuring.store (true);
    waitForAudioThread (audioThreadSwitchesAtStart);
    const long pollBefore = voluntarySwitchesOfTask (pollThread);
    const double pollCpuBefore = cpuSecondsOfTask (pollThread);
    const long switchesBefore = voluntarySwitches (RUSAGE_SELF);
    const double cpuBefore = cpuSecondsOf (CLOCK_PROCESS_CPUTIME_ID);
    const auto wallBefore = std::chrono::steady_clock::now();

    // The measuring thread itself sleeps once.
    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));

    measuring.store (false);
    const long switchesAfter = voluntarySwitches (RUSAGE_SELF);
    const long pollAfter = voluntarySwitchesOfTask (pollThread);
    const double pollCpuAfter = cpuSecondsOfTask (pollThread);
    const double cpuAfter = cpuSecondsOf (CLOCK_PROCESS_CPUTIME_ID);
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();
    waitForAudioThread (audioThreadSwitchesAtEnd);

    long switches = switchesAfter - switchesBefore - 1;
    if (processing)
        switches -= audioThreadSwitchesAtEnd.load() - audioThreadSwitchesAtStart.load();

    stop.store (true);
    if (audio.joinable())
        audio.join();

    print ({ (double) switches / wall, 100.0 * (cpuAfter - cpuBefore) / wall,
             (double) (switches - (pollAfter - pollBefore)) / wall,
             100.0 * (cpuAfter - cpuBefore - (pollCpuAfter - pollCpuBefore)) / wall });

    for (auto* e : effects)
    {
        e->dispatcher (e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher (e, effClose, 0, 0, nullptr, 0.0f);
    }

    // The library stays loaded: JUCE's threads inside it end as the process does.
    return 0;
}

//==============================================================================
// Voluntary switches and nanoseconds on the CPU, summed over the threads of a process.
struct ProcessSample
{
    long switches = 0;
    double cpuSeconds = 0.0;
};

ProcessSample sampleProcess (const std::string& pid)
{
    ProcessSample s;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/" + pid + "/task", error))
    {
        s.switches += voluntarySwitchesOfTask (task.path());

        s.cpuSeconds += cpuSecondsOfTask (task.path());
    }
    return s;
}

int measureProcess (const std::string& pid, double seconds)
{
    const auto before = sampleProcess (pid);
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
    const auto after = sampleProcess (pid);
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();

    const double wakeUps = (double) (after.switches - before.switches) / wall;
    const double cpu = 100.0 * (after.cpuSeconds - before.cpuSeconds) / wall;
    print ({ wakeUps, cpu, wakeUps, cpu });
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";

    if (what == "vst2" && argc == 6)
        return measureVst2 (argv[2], std::atoi (argv[3]), argv[4], std::atof (argv[5]));

    if (what == "pid" && argc == 4)
        return measureProcess (argv[2], std::atof (argv[3]));

    std::fprintf (stderr, "usage: %s vst2 <plug-in .so> <instances> <idle|stopped|playing> <seconds>\n"
                          "       %s pid <process id> <seconds>\n", argv[0], argv[0]);
    return 2;
}
