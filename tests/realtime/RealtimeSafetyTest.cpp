#include "AudioThreadHost.h"

#include <gtest/gtest.h>
#include <mutex>

using tzrt::AudioThreadHost;
using tzrt::Trap;

namespace
{
// Keeps a pointer where the optimiser cannot prove it unused, so an allocation stays an allocation.
void* volatile escape = nullptr;

// Runs `work` on a fresh thread armed with `trap`; returns how many calls were trapped.
int trappedOnArmedThread (Trap trap, const std::function<void()>& work)
{
    tzrt::reset();
    std::thread ([&]
    {
        tzrt::ScopedArm armed (trap);
        work();
    }).join();
    return tzrt::trappedCount();
}

void configureFor (tztest::ProcessorFixture& f, unsigned traffic)
{
    if ((traffic & tzrt::chainer) != 0)
    {
        f.set ("chainer_onoff", 1);
        f.set ("chainer_size", 3);
        f.set ("chainer_speed", 0);
        const float slots[] { 0, 3, 7, 11 };
        for (int s = 0; s < 4; ++s)
            f.set ("chainer_step" + juce::String (s + 1), slots[s]);
    }

    if ((traffic & (tzrt::midiKeyNotes | tzrt::sysexInput)) != 0)
        f.set ("midiinput_input", 1);

    if (traffic == tzrt::everything)
    {
        f.set ("global_clock", 0);
        f.set ("global_swing", 0.7f);
    }
}

// Carries out on the message thread, now rather than at the timer's next turn, whatever the
// audio thread handed over.
void settleMessageThread (tztest::ProcessorFixture& f)
{
    f.processor->carryOutDeferredWork();
}

// A frame of its own, for the report to name.
__attribute__ ((noinline)) void allocateTwentyFourBytes()
{
    escape = std::malloc (24);
    std::free (escape);
}
} // namespace

TEST (AudioThreadTrap, CatchesHeapAndLockCallsOnlyWhereArmed)
{
    if (! tzrt::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the allocator in this build";

    enum Kind { heap, plainLock, recursiveLock };
    struct Case { const char* what; Kind kind; std::function<void()> work; };
    std::mutex standardMutex;
    juce::CriticalSection criticalSection;
    void* heldBlock = nullptr;

    const Case cases[] {
        { "operator new",          heap, [] { escape = new int (7); delete (int*) escape; } },
        { "malloc",                heap, [] { escape = std::malloc (100); std::free (escape); } },
        { "free of a block from before", heap, [&] { std::free (heldBlock); } },
        { "std::vector growth",    heap, [] { std::vector<int> v; v.push_back (1); escape = v.data(); } },
        { "juce::String from text", heap, [] { juce::String s ("longer than any small-string room"); escape = (void*) s.toRawUTF8(); } },
        { "juce::MidiBuffer growth", heap, [] { juce::MidiBuffer b; b.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0); } },
        { "std::mutex",            plainLock, [&] { std::lock_guard<std::mutex> lock (standardMutex); } },
        { "juce::CriticalSection", recursiveLock, [&] { const juce::ScopedLock lock (criticalSection); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        heldBlock = std::malloc (64);

        EXPECT_GE (trappedOnArmedThread (Trap::allocationsAndLocks, c.work), 1);
        heldBlock = std::malloc (64);
        EXPECT_EQ (trappedOnArmedThread (Trap::allocationsAndPlainLocks, c.work) > 0, c.kind != recursiveLock)
            << "JUCE's recursive locks pass when only plain ones are trapped";
        if (c.kind != heap)
        {
            EXPECT_EQ (trappedOnArmedThread (Trap::allocations, c.work), 0) << "locks pass when only the heap is trapped";
        }

        heldBlock = std::malloc (64);
        EXPECT_EQ (trappedOnArmedThread (Trap::nothing, c.work), 0);
    }

    // The report names the call and the code that made it.
    trappedOnArmedThread (Trap::allocationsAndLocks, allocateTwentyFourBytes);
    const auto report = tzrt::firstTrappedReport();
    EXPECT_NE (report.find ("malloc (24 bytes)"), std::string::npos) << report;
    EXPECT_NE (report.find ("allocateTwentyFourBytes"), std::string::npos) << report;
    tzrt::reset();
}

// Every block after the first, under each kind of traffic a host brings, runs without touching
// the heap or a mutex on the audio thread; and whatever happened, no note is left sounding.
TEST (AudioThread, NeitherAllocatesNorLocksWhilePlaying)
{
    struct Case { const char* name; unsigned traffic; };
    const Case cases[] {
        { "steady playback",             tzrt::steadyPlayback },
        { "starts and stops",            tzrt::startsAndStops },
        { "loops",                       tzrt::loops },
        { "tempo changes",               tzrt::tempoChanges },
        { "mute automated by the host",  tzrt::hostMutes },
        { "chainer",                     tzrt::chainer },
        { "pattern switches from the host", tzrt::hostPatternSwitches },
        { "other host automation",       tzrt::hostAutomation },
        { "MIDI key notes",              tzrt::midiKeyNotes },
        { "parameters from another thread", tzrt::parameterThread },
        { "blocks above the announced size", tzrt::blocksAboveAnnounced },
        { "SysEx input with MIDI key control on", tzrt::sysexInput },
        { "automation with MIDI key control on", tzrt::hostAutomation | tzrt::hostPatternSwitches | tzrt::sysexInput | tzrt::midiKeyNotes },
        { "everything at once",          tzrt::everything },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tztest::ProcessorFixture f;
        configureFor (f, c.traffic);
        tzrt::reset();

        AudioThreadHost host (*f.processor, c.traffic, 11);
        host.play (1200);
        const int trapped = tzrt::trappedCount();
        settleMessageThread (f);

        EXPECT_EQ (trapped, 0) << tzrt::firstTrappedReport();
        EXPECT_GT (host.getNoteOns(), 20);
        EXPECT_EQ (tztest::countSounding (host.getOutput()), 0);

        // What the audio thread deferred did reach the message thread.
        if (c.traffic == tzrt::hostPatternSwitches)
        {
            EXPECT_EQ (f.processor->getModel().getCurrentPattern(), host.getLastPatternSwitch());
        }

        if ((c.traffic & tzrt::midiKeyNotes) != 0 && (c.traffic & tzrt::hostPatternSwitches) == 0)
        {
            EXPECT_EQ (f.processor->getModel().getCurrentPattern(), host.getLastPatternKey() - 36);
            EXPECT_EQ ((int) f.get ("global_transp"), host.getLastTransposeKey() - 60);
        }
    }
}
