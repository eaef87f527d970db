#include "AudioThreadHost.h"
#include "Engine/TzTakeCapture.h"
#include "State/StateDocument.h"

#include <gtest/gtest.h>

using tzrt::AudioThreadHost;

namespace
{
juce::MemoryBlock saveState (TzorvaneAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void restoreState (TzorvaneAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

std::string documentText (TzorvaneAudioProcessor& processor)
{
    return processor.createStateDocument()->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
}
} // namespace

// The host saves and restores the state on the message thread while the audio thread plays and
// a third thread automates parameters. Nothing may race (the ThreadSanitizer build runs this),
// the audio thread stays free of the heap and locks, no note is left hanging, and once the
// threads are quiet a restore still gives back exactly what was saved.
TEST (Concurrency, StateSaveAndRestoreWhileTheAudioThreadPlaysAndAnotherThreadAutomates)
{
    tztest::ProcessorFixture f;

    f.set ("hexa_pitch_step0", 5);
    f.set ("global_transp", 15);
    f.set ("chainer_onoff", 1);
    f.set ("chainer_speed", 0);
    f.set ("chainer_step2", 4);
    f.set ("midiinput_input", 1);
    f.set ("pattern_snapshot", 2);
    f.set ("hexa_pitch_step1", 9);
    const auto stateA = saveState (*f.processor);
    const auto documentA = documentText (*f.processor);

    f.set ("pattern_snapshot", 7);
    f.set ("hexa_prob1", 0.5f);
    f.set ("global_clock", 0);
    f.set ("global_swing", 0.4f);
    f.set ("chainer_onoff", 0);
    const auto stateB = saveState (*f.processor);

    tzrt::reset();
    AudioThreadHost host (*f.processor,
                          tzrt::parameterThread | tzrt::hostPatternSwitches | tzrt::midiKeyNotes
                              | tzrt::tempoChanges | tzrt::loops | tzrt::startsAndStops,
                          23);
    int restores = 0;
    host.play (2000, [&]
    {
        const auto saved = saveState (*f.processor);
        const auto document = tzstate::readChunk (saved.getData(), (int) saved.getSize());
        EXPECT_TRUE (document != nullptr && document->hasTagName ("TZORVANEFREE"));
        restoreState (*f.processor, (restores++ % 2) == 0 ? stateA : stateB);
        return restores >= 40;
    });

    EXPECT_EQ (tzrt::trappedCount(), 0) << tzrt::firstTrappedReport();
    EXPECT_GT (host.getNoteOns(), 20);
    EXPECT_EQ (tztest::countSounding (host.getOutput()), 0);

    // What the other threads handed over is carried out first, so it cannot land after the restore.
    f.processor->carryOutDeferredWork();
    restoreState (*f.processor, stateA);
    EXPECT_EQ (documentText (*f.processor), documentA);
}

// A pattern switch the host automates on the audio thread is carried out on the message thread
// a moment later. If the parameter moved again in between (a restore, a key, the editor), the
// late switch must land on the pattern the parameter names now, never on the stale one:
// otherwise the shown pattern and the parameter part, and the next save writes the live values
// into the wrong pattern.
TEST (Concurrency, ALateHostPatternSwitchFollowsTheParameterAsItNowStands)
{
    struct Case { const char* how; std::function<void (tztest::ProcessorFixture&, const juce::MemoryBlock&)> moveBack; };
    const Case cases[] {
        { "restore",          [] (auto& f, const auto& state) { restoreState (*f.processor, state); } },
        { "editor or preset", [] (auto& f, const auto&)       { f.set ("pattern_snapshot", 2); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        tztest::ProcessorFixture f;
        f.set ("pattern_snapshot", 2);
        f.set ("hexa_pitch_step1", 9);
        const auto state = saveState (*f.processor);

        auto* pattern = f.processor->getModel().getParameterState().getParameter ("pattern_snapshot");
        std::thread ([&f, pattern]
        {
            juce::AudioBuffer<float> audio (2, 0);
            juce::MidiBuffer midi;
            f.processor->processBlock (audio, midi);   // this thread is now the audio thread
            pattern->setValueNotifyingHost (10.0f / 11.0f);
        }).join();
        EXPECT_EQ (f.processor->getModel().getCurrentPattern(), 2) << "the switch waits for the message thread";

        c.moveBack (f, state);
        f.processor->carryOutDeferredWork();

        EXPECT_EQ ((int) f.get ("pattern_snapshot"), 2);
        EXPECT_EQ (f.processor->getModel().getCurrentPattern(), 2);
        EXPECT_EQ ((int) f.get ("hexa_pitch_step1"), 9);
    }
}

//==============================================================================================
namespace
{
// The transport of a host that plays on and on at 120 bpm; read on the audio thread only.
struct RunningPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        return info;
    }

    double ppq = 0.0;
    std::int64_t samples = 0;
};

// Twelve patterns told apart by the pitch of position 0 (pattern p has p % 13), pattern 6 shown.
juce::MemoryBlock twelveDistinctPatterns()
{
    tztest::ProcessorFixture f;
    for (int p = 0; p < 12; ++p)
    {
        f.set ("pattern_snapshot", (float) p);
        f.set ("hexa_pitch_step0", (float) (p % 13));
        f.set ("hexa_pitch_step3", (float) ((p * 5) % 13));
    }
    f.set ("pattern_snapshot", 5);
    return saveState (*f.processor);
}

std::string documentTextOf (const juce::MemoryBlock& state)
{
    const auto document = tzstate::readChunk (state.getData(), (int) state.getSize());
    return document != nullptr ? document->toString (juce::XmlElement::TextFormat().singleLine()).toStdString() : std::string();
}

// One instance's life the way a host thread drives it: built, restored, saved, automated and
// pattern-switched there while an audio thread plays and automates, then restored once more and
// deleted there, all while the message thread runs its timers.
struct HostThreadLife
{
    bool underMessageManagerLock;   // JUCE's Linux VST2 wrapper builds and deletes under it; LV2 does not
    const juce::MemoryBlock& state;
    juce::File settingsFolder;
    std::uint32_t seed;

    std::string savedAfterRestore;
    int trappedOnAudioThread = 0;
    int blocksPlayed = 0;

    void run()
    {
        std::unique_ptr<TzorvaneAudioProcessor> processor;
        {
            std::unique_ptr<juce::MessageManagerLock> lock;
            if (underMessageManagerLock)
                lock = std::make_unique<juce::MessageManagerLock>();
            processor = std::make_unique<TzorvaneAudioProcessor> (settingsFolder);
        }

        restoreState (*processor, state);   // a project opening
        processor->setRateAndBufferSizeDetails (44100.0, 512);
        processor->prepareToPlay (44100.0, 512);
        RunningPlayHead playHead;
        processor->setPlayHead (&playHead);

        std::vector<juce::RangedAudioParameter*> parameters;
        for (auto* p : processor->getParameters())
            parameters.push_back (dynamic_cast<juce::RangedAudioParameter*> (p));
        auto* pattern = processor->getModel().getParameterState().getParameter ("pattern_snapshot");

        std::atomic<bool> stop { false };
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            midi.ensureSize (2048);
            std::mt19937 rng (seed);
            for (int b = 0; ! stop.load() || b < 40; ++b)
            {
                midi.clear();
                if (b > 0 && b % 7 == 0)
                {
                    // Automation as the LV2 and VST3 wrappers deliver it, on the audio thread.
                    tzrt::ScopedArm armed (tzrt::Trap::allocationsAndPlainLocks);
                    pattern->setValueNotifyingHost ((float) (rng() % 12) / 11.0f);
                    parameters[(size_t) (rng() % parameters.size())]->setValueNotifyingHost ((float) (rng() % 1000) / 999.0f);
                }
                {
                    tzrt::ScopedArm armed (tzrt::Trap::allocationsAndLocks);
                    processor->processBlock (buffer, midi);
                }
                playHead.samples += 512;
                playHead.ppq += 512.0 * 2.0 / 44100.0;
                ++blocksPlayed;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        std::mt19937 rng (seed + 1);
        for (int k = 0; k < 30; ++k)
        {
            switch (rng() % 4)
            {
                case 0:  restoreState (*processor, state); break;
                case 1:  saveState (*processor); break;
                case 2:  pattern->setValueNotifyingHost ((float) (rng() % 12) / 11.0f); break;
                default: parameters[(size_t) (rng() % parameters.size())]->setValueNotifyingHost ((float) (rng() % 1000) / 999.0f); break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        stop.store (true);
        audio.join();
        trappedOnAudioThread = tzrt::trappedCount();

        // What the audio thread left for the message thread runs on it meanwhile; a restore then
        // still gives back exactly the saved state.
        restoreState (*processor, state);
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        savedAfterRestore = documentTextOf (saveState (*processor));

        processor->setPlayHead (nullptr);
        {
            std::unique_ptr<juce::MessageManagerLock> lock;
            if (underMessageManagerLock)
                lock = std::make_unique<juce::MessageManagerLock>();
            processor.reset();
        }
    }
};
} // namespace

// Hosts build, restore, automate and delete the processor on threads of their own while the
// audio thread plays and the message thread runs the processor's timers and the parameter tree's.
// Nothing may race (the ThreadSanitizer build runs this), crash or lose a pattern, and the audio
// thread never allocates or locks.
TEST (Concurrency, LifetimeOnAHostThreadAsTheLv2AndVst2WrappersDriveIt)
{
    const auto state = twelveDistinctPatterns();
    const auto expected = documentTextOf (state);
    tztest::TemporaryFolder settings;

    struct Case { const char* wrapper; bool underMessageManagerLock; };
    for (const auto& c : { Case { "LV2", false }, Case { "VST2 (Linux)", true } })
    {
        for (std::uint32_t seed = 1; seed <= 3; ++seed)
        {
            SCOPED_TRACE (std::string (c.wrapper) + ", seed " + std::to_string (seed));
            tzrt::reset();
            HostThreadLife life { c.underMessageManagerLock, state, settings.folder, seed, {}, 0, 0 };

            std::atomic<bool> done { false };
            std::thread host ([&] { life.run(); done.store (true); });
            while (! done.load())
            {
                while (juce::dispatchNextMessageOnSystemQueue (true)) {}
                juce::Thread::sleep (1);
            }
            host.join();

            EXPECT_EQ (life.trappedOnAudioThread, 0) << tzrt::firstTrappedReport();
            EXPECT_GE (life.blocksPlayed, 40);
            EXPECT_EQ (life.savedAfterRestore, expected);
        }
    }
    tztest::pumpMessages (20);
}

// The message thread captures again and again while the audio thread plays, stops and loops:
// the recorder's writer takes no lock and no memory, and every clip read meanwhile is whole
// (notes inside its bars, in order, none of negative length), whatever the writer did during
// the copy. The ThreadSanitizer build runs this too.
TEST (Concurrency, CapturesReadWhileTheAudioThreadRecords)
{
    tztest::ProcessorFixture f;
    f.set ("global_clock", 0);

    tzrt::reset();
    AudioThreadHost host (*f.processor, tzrt::loops | tzrt::startsAndStops | tzrt::tempoChanges, 31);
    int captures = 0, withNotes = 0;
    host.play (1500, [&]
    {
        for (const int bars : tzcapture::barChoices)
        {
            const auto clip = f.processor->captureLastBars (bars);
            ++captures;
            withNotes += clip.notes.empty() ? 0 : 1;
            EXPECT_LE (clip.lengthInQuarters, 4.0 * bars + 1.0e-9);

            double previousStart = 0.0;
            for (const auto& n : clip.notes)
            {
                EXPECT_GE (n.start, previousStart);
                EXPECT_GE (n.length, 0.0);
                EXPECT_LE (n.start + n.length, clip.lengthInQuarters + 1.0e-9);
                previousStart = n.start;
            }
        }
        return withNotes >= 50;
    });

    EXPECT_EQ (tzrt::trappedCount(), 0) << tzrt::firstTrappedReport();
    EXPECT_GE (withNotes, 50) << captures << " captures";
    EXPECT_EQ (tztest::countSounding (host.getOutput()), 0);
}
