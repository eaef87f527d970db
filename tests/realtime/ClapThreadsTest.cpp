// The CLAP plug-in under CLAP's thread rules, in the project's own CLAP host (tests/clap): the
// main thread saves and restores the state, reads parameter texts, serves the plug-in's timers,
// and builds, activates and destroys a second instance, while the audio thread plays the first
// one and changes parameters in process calls and through params.flush between them. The audio
// thread's calls into the plug-in take no memory and no lock (the trap in AudioThreadTrap.h).
//
// Usage: tz_clap_realtime_tests <path to TZ-Orvane_free.clap> [gtest options]

#include "AudioThreadTrap.h"
#include "clap/ClapTestHost.h"

#include "clap/ClapTestMain.h"

#include <atomic>

namespace
{
std::string pluginPath;

using tzclap::Host;
using tzclap::Transport;

using Changes = std::vector<std::pair<const clap_param_info*, double>>;

// Arms the trap around each of the plug-in's calls on the audio thread. A call that carries
// parameter changes reaches JUCE's parameter classes, which notify their listeners under their
// listener locks (recursive CriticalSections) as they do under every format's automation; those
// locks are JUCE's, so there the heap and every other lock are trapped, elsewhere every lock.
void trapAudioThreadCalls (Host& host)
{
    host.aroundPluginCall = [&host] (bool entering, bool carriesParameterChanges)
    {
        if (! host.isAudioThread())
            return;
        if (entering)
            tzrt::arm (carriesParameterChanges ? tzrt::Trap::allocationsAndPlainLocks : tzrt::Trap::allocationsAndLocks);
        else
            tzrt::disarm();
    };
}
} // namespace

TEST (ClapThreads, MainThreadWorkAndAnotherInstanceWhileTheAudioThreadPlays)
{
    Host host (pluginPath);
    const auto* swing = host.param ("Swing");
    const auto* gate = host.param ("Hexa GateRange1");
    const auto* transpose = host.param ("Transpose");
    ASSERT_NE (swing, nullptr);
    ASSERT_NE (gate, nullptr);
    ASSERT_NE (transpose, nullptr);

    // Not active yet: params.flush belongs to the main thread.
    host.flush ({ { swing, 0.2 } });
    const auto stateA = host.saveState();
    host.flush ({ { swing, 0.6 }, { gate, 0.1 } });
    const auto stateB = host.saveState();
    ASSERT_NE (stateA, stateB);

    ASSERT_TRUE (host.activate (48000.0, 1024));

    // The wrapper's own MIDI buffer grows to what a block holds in its first blocks (a stop's
    // sweep the most); the plug-in's calls are trapped from then on.
    Transport t;
    for (int i = 0; i < 40; ++i)
    {
        t.playing = i < 38;
        host.process (512, &t);
        t.ppq += 0.25;
    }

    tzrt::reset();
    trapAudioThreadCalls (host);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    host.runOnAudioThread ([&]
    {
        Transport play;
        play.playing = true;
        const Changes automation[] { { { gate, 0.3 } }, { { swing, 0.5 } }, {} };
        Changes none;
        for (int i = 0; ! stop.load(); ++i)
        {
            // Every 50th block the transport stops for two blocks; every 7th a parameter moves.
            play.playing = i % 50 < 48;
            host.processHere (i % 3 == 0 ? 256u : 1024u, &play, i % 7 == 0 ? automation[(i / 7) % 3] : none);
            play.ppq += 0.1;
            if (i % 11 == 0)
                host.flush ({ { transpose, (i / 11) % 2 == 0 ? 0.25 : 0.75 } });
            blocks.fetch_add (1);
        }
    });

    // Forty rounds at least, and until the audio thread has played a few hundred blocks however
    // busy the machine is.
    for (int round = 0; round < 40 || (blocks.load() < 300 && round < 4000); ++round)
    {
        host.loadState (round % 2 == 0 ? stateA : stateB);
        EXPECT_FALSE (host.saveState().empty());
        for (const auto& info : host.paramInfos)
            host.text (info.id, host.value (info.id));
        host.idleFor (std::chrono::milliseconds (5));

        if (round % 8 == 0)
        {
            // A second instance's whole life on the main thread meanwhile, playing on an audio
            // thread of its own.
            Host other (pluginPath);
            other.flush ({ { other.param ("Swing"), 0.9 } });
            EXPECT_TRUE (other.activate (44100.0, 256));
            Transport rolling;
            rolling.playing = true;
            for (int i = 0; i < 8; ++i, rolling.ppq += 0.05)
                other.process (256, &rolling);
            other.deactivate();
            EXPECT_TRUE (other.loadState (stateB));
            EXPECT_EQ (other.threadRuleBreaks, 0);
        }
    }

    stop = true;
    host.waitForAudioThread();
    host.aroundPluginCall = nullptr;

    EXPECT_EQ (tzrt::trappedCount(), 0) << tzrt::firstTrappedReport();
    EXPECT_GE (blocks.load(), 300);
    EXPECT_EQ (host.threadRuleBreaks, 0);

    // Quiet again: a restore still gives back exactly what was saved.
    host.loadState (stateA);
    host.idleFor (std::chrono::milliseconds (30));
    EXPECT_EQ (host.saveState(), stateA);
}

int main (int argc, char** argv)
{
    return tzclap::runTests (argc, argv, pluginPath);
}
